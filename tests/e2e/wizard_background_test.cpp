// The full-screen background window: its lines of text and its bitmap sit where their anchors put them
// (found by colour in a screenshot of a virtual screen), its title follows the page, and its close box
// asks the wizard's quit question. Needs Xvfb and ImageMagick; without them the test is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "virtual_screen.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const int kScreenWidth = 1024;
const int kScreenHeight = 768;

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // right and bottom inclusive
  bool empty() const { return right < 0; }
};

// The smallest rectangle around the pixels of `colour` inside the area.
Box FindColour(const ScreenImage& image, std::uint32_t colour, int left, int top, int right, int bottom) {
  Box box;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (image.Pixel(x, y) != colour) continue;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return box;
}

TEST(WizardBackground, TextsAndBitmapSitAtTheirAnchorsAndTheCloseBoxAsksToQuit) {
  std::string no_screen = VirtualScreen::Unavailable();
  if (!no_screen.empty()) GTEST_SKIP() << no_screen;
  VirtualScreen screen(kScreenWidth, kScreenHeight);
  WineSession session;
  session.UseDisplay(screen.display());
  WizardPackage package;
  package.disabled_pages = {"language", "licence", "readme", "shortcuts"};
  package.background = true;
  std::string setup = BuildWizardSetup(package, session.prefix() + "/package");
  const WizardTexts& t = EnglishTexts();

  WizardOptions options;
  options.screen = &screen;
  options.shot_folder = TLV_SCREENS_DIR "/e2e";
  WizardResult result = RunWizard(session, setup, {}, {
      wizard::WaitPage(t.welcome),
      wizard::State("welcome"),
      wizard::Shot("background-welcome"),
      wizard::CloseBackground(),
      wizard::Answer(kNoButton),
      wizard::State("after-no"),
      wizard::CloseBackground(),
      wizard::Answer(kYesButton),
      wizard::WaitEnd(),
  }, options);
  ASSERT_TRUE(result.Completed()) << result;

  const WizardState& welcome = result.State("welcome");
  ASSERT_TRUE(welcome.background.present) << result;
  EXPECT_EQ(welcome.background.class_name, "TolvaneBGWindow");
  EXPECT_EQ(welcome.background.caption, t.caption);
  EXPECT_EQ(result.State("after-no").PageTitle(), t.welcome);
  ASSERT_EQ(result.boxes.size(), 2u) << result;
  for (const WatchedBox& box : result.boxes) EXPECT_EQ(box.text, t.quit_question);
  EXPECT_FALSE(fs::exists(session.ToHostPath(kWizardInstallPath)));

  ASSERT_EQ(result.shots.size(), 1u) << result;
  ScreenImage image;
  ASSERT_TRUE(LoadScreenImage(result.shots[0], &image));
  ASSERT_EQ(image.width, kScreenWidth);
  // The bitmap is the only red on the screen: its size is the bitmap's, and its right edge keeps the
  // margin to the screen's. Its top gives the client area's top, below the background's caption bar.
  using Marks = BackgroundMarks;
  Box bitmap = FindColour(image, Marks::kBitmapColour, kScreenWidth / 2, 0, kScreenWidth, kScreenHeight / 4);
  ASSERT_FALSE(bitmap.empty()) << "no bitmap in " << result.shots[0];
  EXPECT_EQ(bitmap.right - bitmap.left + 1, Marks::kBitmapWidth);
  EXPECT_EQ(bitmap.bottom - bitmap.top + 1, Marks::kBitmapHeight);
  EXPECT_EQ(bitmap.right + 1, kScreenWidth - Marks::kBitmapMargin);
  const int client_top = bitmap.top - Marks::kBitmapMargin;
  EXPECT_GE(client_top, 0);
  // The title line: its first glyph starts a few pixels right of its anchor at most, and the top of the
  // line box is the anchor (the glyphs start below it, by the font's internal leading).
  Box title = FindColour(image, Marks::kTextColour, 0, client_top, kScreenWidth / 2, kScreenHeight / 4);
  ASSERT_FALSE(title.empty()) << "no title line in " << result.shots[0];
  EXPECT_GE(title.left, Marks::kTextLeft);
  EXPECT_LE(title.left, Marks::kTextLeft + 4);
  EXPECT_GE(title.top, client_top + Marks::kTextTop);
  EXPECT_LE(title.top, client_top + Marks::kTextTop + 10);
  // The bottom line, anchored 24 pixels from the right and 16 from the bottom edge.
  Box footer = FindColour(image, 0xC0C0C0, kScreenWidth * 3 / 4, kScreenHeight * 3 / 4, kScreenWidth, kScreenHeight);
  ASSERT_FALSE(footer.empty()) << "no bottom line in " << result.shots[0];
  EXPECT_LE(footer.right + 1, kScreenWidth - 24);
  EXPECT_GE(footer.right + 1, kScreenWidth - 24 - 4);
  EXPECT_LE(footer.bottom + 1, kScreenHeight - 16);
  EXPECT_GE(footer.bottom + 1, kScreenHeight - 16 - 8);
}

}  // namespace
}  // namespace tlv_e2e
