// The wizard's drawing objects against Wine's GDI: the palette's layout, colour words, the fonts at the
// screen's resolution, the brushes, the wedge drawn with them, and giving them all back.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "package/package_state.h"
#include "support/canvas.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

namespace {

// Releases the graphics after each test, so every test's CreateWizardGraphics starts with no
// objects held. It then clears the colour and dialog-set fields the tests change and calls
// SetPackageDefaults.
class WizardGraphicsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ReleaseWizardGraphics();
    g_package.gradient_start = g_package.gradient_end = 0;
    g_package.header_colour = g_package.frame_colour = 0;
    g_package.dialog_set = 0;
    SetPackageDefaults();
  }
};

TEST_F(WizardGraphicsTest, PaletteHoldsBlackTheGradientTheWedgeAndTheButtonFace) {
  // Red rises 0 to 199, green falls 199 to 0, blue falls 48 to 0: a falling channel truncates toward
  // zero, so it stays above the straight line rather than below.
  g_package.gradient_start = RGB(0, 199, 48);
  g_package.gradient_end = RGB(199, 0, 0);
  g_package.palette_extra_colour = RGB(0x12, 0x34, 0x56);
  CreateWizardGraphics();
  ASSERT_NE(g_wizard.graphics.palette, nullptr);
  PALETTEENTRY entries[256] = {};
  // Asking for 256 entries must return exactly kPaletteEntries; entries past those stay zero from
  // the initialiser.
  ASSERT_EQ(GetPaletteEntries((HPALETTE)g_wizard.graphics.palette, 0, 256, entries), (UINT)kPaletteEntries);
  // peFlags is packed into the top byte, so an entry with a nonzero flag fails to match a plain
  // RGB value.
  auto colour = [&](int index) {
    const PALETTEENTRY& e = entries[index];
    return RGB(e.peRed, e.peGreen, e.peBlue) | (COLORREF)e.peFlags << 24;
  };
  // The first 20 entries must be black with zero flags.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(colour(i), 0u) << i;
  // Each channel is expected to be start + (end - start) * step / 199 with C truncation. At step
  // 100, blue is 48 + (-4800 / 199) = 48 - 24 = 24. At step 198, blue is 48 + (-9504 / 199) = 48 -
  // 47 = 1.
  struct {
    int step;
    COLORREF expected;
  } steps[] = {{0, RGB(0, 199, 48)},   {1, RGB(1, 198, 48)},   {100, RGB(100, 99, 24)},
               {198, RGB(198, 1, 1)}, {199, RGB(199, 0, 0)}};
  for (const auto& s : steps) EXPECT_EQ(colour(kGradientEntry + s.step), s.expected) << s.step;
  // Red and green both span 199, so at every step the test expects red to equal the step and green
  // to equal 199 minus it, with no remainder to truncate.
  for (int j = 0; j < kGradientSteps; ++j) {
    EXPECT_EQ(GetRValue(colour(kGradientEntry + j)), j);
    EXPECT_EQ(GetGValue(colour(kGradientEntry + j)), 199 - j);
  }
  // The last gradient entry lands at index 219, which puts the extra colour at 220 and the button
  // face at 221.
  EXPECT_EQ(kGradientEntry + 199, 219);
  EXPECT_EQ(colour(220), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(colour(221), GetSysColor(COLOR_BTNFACE));
}

// By these cases, the top byte chooses: 2 and 3 give COLOR_WINDOW and 1 gives COLOR_BTNFACE,
// whatever the low bytes hold. 0 and 0x80 give the low 24 bits, and 4 gives black.
TEST_F(WizardGraphicsTest, ColourWordsNameSystemColoursOrCarryTheColour) {
  COLORREF window = GetSysColor(COLOR_WINDOW), face = GetSysColor(COLOR_BTNFACE);
  // The two system colours must differ, or a mix-up between window and face could pass unseen.
  ASSERT_NE(window, face);
  struct {
    uint32_t word;
    COLORREF expected;
  } cases[] = {
      {0x02000000, window}, {0x03000000, window},    {0x02ABCDEF, window},   {0x01000000, face},
      {0x01123456, face},   {0x00123456, 0x123456}, {0x80123456, 0x123456}, {0x04000000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveColourWord(c.word), c.expected) << std::hex << c.word;

  // The brushes are made from the three colour words, and made again when they change.
  g_package.page_body_colour = 0x02000000;
  g_package.header_colour = 0x00112233;
  g_package.frame_colour = 0x01000000;
  CreateWizardGraphics();
  auto brush_colour = [](void* brush) {
    LOGBRUSH description = {};
    EXPECT_EQ(GetObjectA(brush, sizeof(description), &description), (int)sizeof(description));
    return description.lbColor;
  };
  WizardGraphics& graphics = g_wizard.graphics;
  EXPECT_EQ(brush_colour(graphics.body_brush), window);
  EXPECT_EQ(brush_colour(graphics.header_brush), 0x112233u);
  EXPECT_EQ(brush_colour(graphics.footer_brush), face);
  // The old handle is kept because GetObjectType returns 0 for a deleted object, which shows
  // RecreateWizardBrushes freed it.
  void* old_body = graphics.body_brush;
  g_package.page_body_colour = 0x00445566;
  RecreateWizardBrushes();
  EXPECT_EQ(brush_colour(graphics.body_brush), 0x445566u);
  EXPECT_EQ(GetObjectType(old_body), 0u) << "the old brush was not given back";
}

// Point sizes go through MulDiv, which rounds. At 96 dpi, 8 points gives 10.67, rounded to 11, and
// 10 points gives 13.33, rounded to 13. The wedge bounds use integer division instead, so 120 dpi
// gives 120 * 90 / 96 = 112 and 175.
TEST_F(WizardGraphicsTest, FontsAndWedgeFollowTheScreenResolutionAndTheDialogSet) {
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  strcpy(g_package.body_font_face, "Body Face");
  strcpy(g_package.title_font_face, "Title Face");
  struct {
    int dialog_set;
    int title_points;
  } sets[] = {{0, 12}, {20, 10}};
  for (const auto& set : sets) {
    g_package.dialog_set = set.dialog_set;
    CreateWizardGraphics();
    const WizardGraphics& graphics = g_wizard.graphics;
    EXPECT_EQ(graphics.dpi, dpi);
    EXPECT_EQ(graphics.wedge_top, dpi * 90 / 96);
    EXPECT_EQ(graphics.wedge_bottom, dpi * 140 / 96);
    LOGFONTA body = {}, title = {};
    ASSERT_EQ(GetObjectA(graphics.body_font, sizeof(body), &body), (int)sizeof(body));
    ASSERT_EQ(GetObjectA(graphics.title_font, sizeof(title), &title), (int)sizeof(title));
    EXPECT_EQ(body.lfHeight, -MulDiv(8, dpi, 72));
    EXPECT_EQ(body.lfWeight, FW_NORMAL);
    EXPECT_EQ(std::string(body.lfFaceName), "Body Face");
    EXPECT_EQ(title.lfHeight, -MulDiv(set.title_points, dpi, 72)) << set.dialog_set;
    EXPECT_EQ(title.lfWeight, FW_BOLD);
    EXPECT_EQ(std::string(title.lfFaceName), "Title Face");
    for (const LOGFONTA& font : {body, title}) {
      EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
      EXPECT_EQ(font.lfOutPrecision, OUT_TT_PRECIS);
      EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
      EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
    }
    if (dpi == 96) {  // the sizes the templates are laid out for
      EXPECT_EQ(body.lfHeight, -11);
      EXPECT_EQ(title.lfHeight, set.title_points == 12 ? -16 : -13);
      EXPECT_EQ(graphics.wedge_top, 90);
      EXPECT_EQ(graphics.wedge_bottom, 140);
    }
    // Released on each pass, so the second dialog set creates its objects from nothing.
    ReleaseWizardGraphics();
  }
}

// The wedge's brush and pen are palette entries: without the palette selected they would be black.
TEST_F(WizardGraphicsTest, WedgeIsFilledInItsColourAndTheContextIsLeftAsItWas) {
  g_package.palette_extra_colour = RGB(0x00, 0x8C, 0xC8);
  CreateWizardGraphics();
  // On a white canvas, (30,50) lies inside the quadrilateral and (10,50) on its left edge, which
  // only the pen colours. (5,50) lies left of the shape, and (90,50) lies right of the right edge,
  // which crosses y=50 at x=70.
  Canvas canvas(100, 100, RGB(255, 255, 255));
  HDC dc = canvas.dc();
  // The selected brush, pen and palette are taken before drawing, so the checks below show
  // DrawWedge put each one back.
  HGDIOBJ brush = GetCurrentObject(dc, OBJ_BRUSH), pen = GetCurrentObject(dc, OBJ_PEN);
  HGDIOBJ palette = GetCurrentObject(dc, OBJ_PAL);
  const POINT corners[4] = {{10, 10}, {60, 10}, {80, 90}, {10, 90}};
  DrawWedge(dc, corners);
  EXPECT_EQ(canvas.Pixel(30, 50), RGB(0x00, 0x8C, 0xC8));
  EXPECT_EQ(canvas.Pixel(10, 50), RGB(0x00, 0x8C, 0xC8)) << "the outline";
  EXPECT_EQ(canvas.Pixel(5, 50), RGB(255, 255, 255));
  EXPECT_EQ(canvas.Pixel(90, 50), RGB(255, 255, 255));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), palette);
}

TEST_F(WizardGraphicsTest, ReleaseGivesEveryObjectBackOnceAndMayRunAgain) {
  CreateWizardGraphics();
  WizardGraphics& graphics = g_wizard.graphics;
  // The handles are copied first, because the release nulls the fields they come from.
  void* objects[] = {graphics.palette,      graphics.body_font,    graphics.title_font,
                     graphics.body_brush,   graphics.header_brush, graphics.footer_brush,
                     graphics.wedge_brush,  graphics.wedge_pen};
  for (void* object : objects) ASSERT_NE(GetObjectType(object), 0u);
  ReleaseWizardGraphics();
  for (void* object : objects) EXPECT_EQ(GetObjectType(object), 0u);
  // Read again after the release to show every field was reset to null.
  void* fields[] = {graphics.palette,      graphics.body_font,    graphics.title_font,
                    graphics.body_brush,   graphics.header_brush, graphics.footer_brush,
                    graphics.wedge_brush,  graphics.wedge_pen};
  for (void* field : fields) EXPECT_EQ(field, nullptr);
  ReleaseWizardGraphics();  // what start-up does when no window was ever shown
}

}  // namespace
