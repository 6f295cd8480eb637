/*
 * Builds a demo setup program for the wizard tests. BuildWizardSetup writes a licence, a readme,
 * payload files, a logo bitmap and optionally a large file into a host folder, generates
 * project.toml from the WizardPackage options and runs tlvbuild on it. Project assembles the TOML
 * text from fixed parts plus sections that follow the package's flags, and its file entries match
 * the files BuildWizardSetup creates. EnglishTexts, GermanTexts and WizardStageNames give the
 * expected wizard texts and the stage order that the pages and page-mark sections follow.
 */
#include "wizard_package.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "host_files.h"

#ifndef TLV_TLVBUILD_PATH
#error "TLV_TLVBUILD_PATH must name tlvbuild (set by tests/e2e/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace tlv_e2e {

const char kWizardInstallPath[] = "C:\\Program Files\\Tolvane Demo";

namespace {

std::string WindowsBinFolder() {
  // The bin folder is reached through Z:, the way Wine maps host paths: "/b/bin" becomes
  // "Z:\b\bin".
  std::string path = "Z:" + std::string(TLV_WINDOWS_BIN_DIR);
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

void PutLittleEndian(std::vector<std::uint8_t>* bytes, std::uint32_t value, int size) {
  // Lowest byte first: the value 54 with size 4 gives the bytes 0x36, 0, 0, 0.
  for (int i = 0; i < size; ++i) bytes->push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 24-bit bitmap of one colour (0xRRGGBB); rows are stored bottom up, padded to four bytes.
std::vector<std::uint8_t> SolidBitmap(int width, int height, std::uint32_t rgb) {
  // Each row is rounded up to a multiple of four bytes: a width of 5 has 15 bytes of pixels and a
  // row of 16.
  const int row = (width * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> bmp = {'B', 'M'};
  // The file size counts the 54 header bytes (14 of file header and 40 of info header) plus every
  // padded row.
  PutLittleEndian(&bmp, 54 + row * height, 4);
  PutLittleEndian(&bmp, 0, 4);
  PutLittleEndian(&bmp, 54, 4);
  PutLittleEndian(&bmp, 40, 4);
  PutLittleEndian(&bmp, width, 4);
  // A positive height makes the rows bottom up, as BMP defines it.
  PutLittleEndian(&bmp, height, 4);
  PutLittleEndian(&bmp, 1, 2);
  PutLittleEndian(&bmp, 24, 2);
  // Compression, image size, both resolutions and both colour counts are zero, for an uncompressed
  // bitmap.
  for (int i = 0; i < 6; ++i) PutLittleEndian(&bmp, 0, 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // BMP stores each pixel as blue, green, red, so 0xRRGGBB is written lowest byte first.
      bmp.push_back(rgb & 0xFF);
      bmp.push_back((rgb >> 8) & 0xFF);
      bmp.push_back((rgb >> 16) & 0xFF);
    }
    for (int pad = width * 3; pad < row; ++pad) bmp.push_back(0);
  }
  return bmp;
}

// Letters from a pseudo-random sequence of sixteen: no long repeats, four bits of information a byte.
void WriteBigFile(const std::string& path, std::uint32_t megabytes) {
  std::ofstream out(path, std::ios::binary);
  // One mebibyte buffer is refilled and written once for each megabyte asked for.
  std::string block(1 << 20, '\0');
  // The fixed seed makes the file the same in every run, and because the state carries on across
  // blocks, the blocks do not repeat.
  std::uint32_t state = 12345;
  for (std::uint32_t i = 0; i < megabytes; ++i) {
    for (char& c : block) {
      state = state * 1103515245u + 12345u;
      // Four bits of the state pick one of the sixteen letters 'a' to 'p'.
      c = static_cast<char>('a' + ((state >> 16) & 15));
    }
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
}

std::string PagesSection(const WizardPackage& package) {
  std::string section = "[wizard.pages]\n";
  // Every stage is listed with true or false, in WizardStageNames order, for example "readme =
  // false" for a disabled readme page.
  for (const std::string& page : WizardStageNames()) {
    bool disabled = false;
    for (const std::string& off : package.disabled_pages) disabled = disabled || off == page;
    section += page + (disabled ? " = false\n" : " = true\n");
  }
  return section;
}

std::string PageMarks(const WizardPackage& package) {
  if (package.page_marks_file.empty()) return std::string();
  std::string runs;
  for (const std::string& page : WizardStageNames()) {
    // Single-quoted TOML strings are literal, so the backslashes in the Windows paths need no
    // escaping; each entry binds append_line.exe, given the marks file and the stage's name, to
    // that stage.
    runs += "[[run]]\nprogram = '" + WindowsBinFolder() + "\\append_line.exe'\narguments = '" +
            package.page_marks_file + " " + page + "'\nstage = \"" + page + "\"\n\n";
  }
  return runs;
}

std::string BackgroundSection() {
  // The text and bitmap positions come from BackgroundMarks, the same constants that give logo.bmp
  // its size and colour in BuildWizardSetup.
  const std::string x = std::to_string(BackgroundMarks::kTextLeft);
  const std::string y = std::to_string(BackgroundMarks::kTextTop);
  const std::string margin = std::to_string(BackgroundMarks::kBitmapMargin);
  return "[background]\ngradient = [\"#003366\", \"#000000\"]\n\n"
         "[[background.texts]]\ntext = \"Tolvane Demo 1.0\"\nx = " + x + "\ny = " + y +
         "\nsize = 24\nweight = 700\ncolour = \"#FFFF00\"\nshadow = 2\n\n"
         "[[background.texts]]\ntext = \"Made with Tolvane\"\nhorizontal = \"right\"\nvertical = \"bottom\"\n"
         "x = 24\ny = 16\nsize = 12\ncolour = \"#C0C0C0\"\n\n"
         "[[background.bitmaps]]\nfile = \"logo.bmp\"\nhorizontal = \"right\"\nx = " + margin + "\ny = " + margin +
         "\n\n";
}

std::string Project(const WizardPackage& package) {
  std::string project =
      "name = \"Tolvane Demo 1.0\"\nshort_name = \"TolvaneDemo\"\n"
      "install_path = '<ProgramFiles>\\Tolvane Demo'\nprogram_group = \"Tolvane Demo\"\n\n"
      "[build]\ncompression = \"fast\"\n\n[languages]\nlist = [\"en\", \"de\"]\nauto_select = false\n\n"
      "[wizard]\ncompact = " + std::string(package.compact ? "true" : "false") +
      "\nlicence_file = \"licence.txt\"\nreadme_file = \"readme.txt\"\n"
      "shortcut_choices = [\"program_group\", \"desktop\", \"quick_launch\"]\n";
  // finish_choices adds the two finish-page choices, both pointing into the install folder.
  if (package.finish_choices) {
    project += "launch = '%InstallPath%\\demo.txt'\nopen_readme = '%InstallPath%\\readme.txt'\n";
  }
  project += "\n" + PagesSection(package) + "\n";
  // Matches big/big.bin, which BuildWizardSetup writes only under the same condition.
  if (package.big_file_megabytes > 0) project += "[[files]]\nsource = \"big/big.bin\"\n\n";
  project += "[[files]]\nsource = \"payload\"\n\n";
  project +=
      "[[shortcuts]]\nlocation = \"program-group\"\nname = \"Tolvane Demo\"\ntarget = '%InstallPath%\\demo.txt'\n\n"
      "[[shortcuts]]\nlocation = \"desktop\"\nname = \"Tolvane Demo\"\ntarget = '%InstallPath%\\demo.txt'\n\n"
      "[[shortcuts]]\nlocation = \"quick-launch\"\nname = \"Tolvane Demo\"\ntarget = '%InstallPath%\\demo.txt'\n\n";
  if (package.background) project += BackgroundSection();
  // extra_toml comes last, after the page-mark runs, so it can add further tables.
  return project + PageMarks(package) + package.extra_toml;
}

}  // namespace

const WizardTexts& EnglishTexts() {
  // A function-local static is built once on first use; the strings fill WizardTexts in the order
  // of its members.
  static const WizardTexts kTexts = {
      "Tolvane Demo 1.0 Setup",
      "Select language",
      "Welcome to the Tolvane Demo 1.0 Setup program",
      "Welcome to the Tolvane Demo 1.0 Setup program",
      "License agreement",
      "Readme information",
      "Choose the destination folder",
      "Choose the shortcuts",
      "Ready to install",
      "Installing",
      "Completing the Tolvane Demo 1.0 Setup",
      "< &Back",
      "&Next >",
      "Cancel",
      "&Install",
      "&Yes",
      "&No",
      "Finish",
      "Setup is not complete. If you quit now, the program will not be installed.\n\nDo you want to quit Setup?",
      "The installation is not complete. If you quit now, the changes made so far will be undone.\n\n"
      "Do you want to quit Setup?"};
  return kTexts;
}

const WizardTexts& GermanTexts() {
  static const WizardTexts kTexts = {
      "Installation von Tolvane Demo 1.0",
      "Sprache wählen",
      "Willkommen bei der Installation von Tolvane Demo 1.0",
      "Willkommen bei der Installation von Tolvane Demo 1.0",
      "Lizenzvereinbarung",
      "Wichtige Informationen",
      "Zielordner wählen",
      "Verknüpfungen wählen",
      "Bereit zur Installation",
      "Installation läuft",
      "Die Installation von Tolvane Demo 1.0 ist abgeschlossen",
      "< &Zurück",
      "&Weiter >",
      "Abbrechen",
      "&Installieren",
      "&Ja",
      "&Nein",
      "Fertig stellen",
      "Die Installation ist nicht abgeschlossen. Wenn Sie jetzt beenden, wird das Programm nicht installiert.\n\n"
      "Möchten Sie die Installation beenden?",
      "Die Installation ist nicht abgeschlossen. Wenn Sie jetzt beenden, werden die bisherigen Änderungen "
      "rückgängig gemacht.\n\nMöchten Sie die Installation beenden?"};
  return kTexts;
}

const std::vector<std::string>& WizardStageNames() {
  // Pages and page marks are written in this order.
  static const std::vector<std::string> kNames = {"language",  "welcome",   "licence", "readme",    "destination",
                                                  "shortcuts", "ready",     "installing", "finish"};
  return kNames;
}

std::string BuildWizardSetup(const WizardPackage& package, const std::string& folder) {
  const fs::path root(folder);
  // The texts use CRLF line ends, as Windows text files do.
  WriteHostText((root / "licence.txt").string(),
                "1. Scope\r\nThis licence covers the demo product and nothing else.\r\n\r\n"
                "2. Use\r\nYou may install it on any number of computers.\r\n");
  WriteHostText((root / "readme.txt").string(), "Read me first.\r\nThe demo installs three small files.\r\n");
  WriteHostText((root / "payload" / "demo.txt").string(), "The demo program stands in here.\r\n");
  WriteHostText((root / "payload" / "readme.txt").string(), "Read me first.\r\n");
  // guide.txt is 20000 'g' bytes in a docs subfolder.
  WriteHostText((root / "payload" / "docs" / "guide.txt").string(), std::string(20000, 'g'));
  WriteHostFile((root / "logo.bmp").string(),
                SolidBitmap(BackgroundMarks::kBitmapWidth, BackgroundMarks::kBitmapHeight, BackgroundMarks::kBitmapColour));
  if (package.big_file_megabytes > 0) {
    // WriteBigFile opens the file with ofstream, which makes no folders, so big/ is made first.
    fs::create_directories(root / "big");
    WriteBigFile((root / "big" / "big.bin").string(), package.big_file_megabytes);
  }
  WriteHostText((root / "project.toml").string(), Project(package));
  const std::string setup = (root / "setup.exe").string();
  // Paths are single-quoted for the shell, and all output goes to tlvbuild.log so that a failure
  // can show it.
  const std::string command = std::string(TLV_TLVBUILD_PATH) + " build -q '" + (root / "project.toml").string() +
                              "' -o '" + setup + "' > '" + (root / "tlvbuild.log").string() + "' 2>&1";
  // Any non-zero status from system, including a shell that could not run, throws with the command
  // and the log's text.
  if (std::system(command.c_str()) != 0) {
    std::ifstream log(root / "tlvbuild.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    throw std::runtime_error("tlvbuild failed: " + command + "\n" + text);
  }
  return setup;
}

}  // namespace tlv_e2e
