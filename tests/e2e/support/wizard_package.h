// A product with every wizard page, built with tlvbuild as a user of the builder would: two languages
// (English first, German), a licence and a readme, shortcuts of the three kinds the user may switch off,
// and, as asked, the compact dialogs, disabled pages, a background window, a large file, and program
// lists that mark each page they run after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlv_e2e {


extern const char kWizardInstallPath[];  // the product's default folder

// What the wizard of this product says in one language (tlvbuild's built-in English and German texts):
// the page titles, the frame's caption, the button captions and the cancel questions.
struct WizardTexts {
  std::string caption;
  std::string language, welcome, compact_welcome, licence, readme, destination, shortcuts, ready, installing, finish;
  std::string back, next, cancel, install, yes, no, finish_button;
  std::string quit_question, quit_installing_question;
};
const WizardTexts& EnglishTexts();
const WizardTexts& GermanTexts();

// The background window's decorations, for tests that look for them on the screen.
struct BackgroundMarks {
  // A line of text at the top left, and a solid red 64 x 48 bitmap at the top right, both 16 pixels
  // from the edges.
  static constexpr int kTextLeft = 40, kTextTop = 30, kBitmapMargin = 16, kBitmapWidth = 64, kBitmapHeight = 48;
  static constexpr std::uint32_t kTextColour = 0xFFFF00, kBitmapColour = 0xFF0000;
};

struct WizardPackage {
  bool compact = false;
  // [wizard.pages] keys of pages to leave out: "language", "licence", "readme", "shortcuts", "ready", ...
  std::vector<std::string> disabled_pages;
  bool background = false;
  // A compressed file "big.bin" of this size, installed before the small ones; 0: none. Its contents
  // compress to about half, so that the installer takes a while to inflate it.
  std::uint32_t big_file_megabytes = 0;
  // The finish page offers to launch a program and open the readme.
  bool finish_choices = false;
  // The program list of every page appends the page's name to this Windows file; empty: no lists.
  std::string page_marks_file;
  std::string extra_toml;  // appended to the project as it stands
};

// Writes the project and its files into `folder` and builds it. Returns the setup program's host path.
// Throws std::runtime_error when tlvbuild fails.
std::string BuildWizardSetup(const WizardPackage& package, const std::string& folder);

// The page names of [[run]] stages, in page order.
const std::vector<std::string>& WizardStageNames();

}  // namespace tlv_e2e
