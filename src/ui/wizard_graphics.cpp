#include "ui/wizard_graphics.h"

#include "base/package_numbers.h"
#include "package/package_state.h"
#include "ui/wizard_state.h"

COLORREF ResolveColourWord(uint32_t colour_word) {
  if (colour_word & kSystemWindowColour) return GetSysColor(COLOR_WINDOW);
  if (colour_word & kSystemButtonFaceColour) return GetSysColor(COLOR_BTNFACE);
  return colour_word & 0xFFFFFF;
}

// A palette entry read as a 32-bit value has the layout of a COLORREF with flags 0. The gradient is made
// channel by channel; the division truncates toward zero on falling channels too.
static void CreatePaletteObject() {
  struct {
    WORD version;
    WORD count;
    uint32_t entries[kPaletteEntries];
  } palette = {0x300, kPaletteEntries, {}};
  for (int shift = 0; shift < 24; shift += 8) {
    int start = (g_package.gradient_start >> shift) & 0xFF;
    int rise = (int)((g_package.gradient_end >> shift) & 0xFF) - start;
    for (int step = 0; step < kGradientSteps; ++step) {
      palette.entries[kGradientEntry + step] |= (uint32_t)(start + rise * step / (kGradientSteps - 1)) << shift;
    }
  }
  palette.entries[kWedgeEntry] = g_package.palette_extra_colour & 0xFFFFFF;
  palette.entries[kWedgeEntry + 1] = GetSysColor(COLOR_BTNFACE);
  g_wizard.graphics.palette = CreatePalette((const LOGPALETTE*)&palette);
}

static HFONT CreateWizardFont(int points, int weight, const char* face) {
  return CreateFontA(-MulDiv(points, g_wizard.graphics.dpi, 72), 0, 0, 0, weight, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH, face);
}

// At more than 96 dpi today's Windows would otherwise draw the wizard at 96 and blow the picture up,
// blurred. Looked up, as the systems before Vista lack it; it must come before the first window.
static void DeclareResolutionAware() {
  typedef BOOL(WINAPI * MakeAware)();
  MakeAware make_aware = (MakeAware)GetProcAddress(GetModuleHandleA("USER32"), "SetProcessDPIAware");
  if (make_aware) make_aware();
}

void CreateWizardGraphics() {
  DeclareResolutionAware();
  WizardGraphics& graphics = g_wizard.graphics;
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  graphics.dpi = dpi;
  graphics.wedge_top = dpi * 90 / 96;
  graphics.wedge_bottom = dpi * 140 / 96;
  CreatePaletteObject();
  graphics.body_font = CreateWizardFont(8, FW_NORMAL, g_package.body_font_face);
  graphics.title_font = CreateWizardFont(g_package.dialog_set ? 10 : 12, FW_BOLD, g_package.title_font_face);
  RecreateWizardBrushes();
  // Palette-index colours follow the palette on a palette display and are exact elsewhere.
  graphics.wedge_brush = CreateSolidBrush(PALETTEINDEX(kWedgeEntry));
  graphics.wedge_pen = CreatePen(PS_SOLID, 0, PALETTEINDEX(kWedgeEntry));
}

static void DeleteGraphicsObject(void*& object) {
  if (object) DeleteObject(object);
  object = nullptr;
}

static void* CreateColourBrush(uint32_t colour_word) { return CreateSolidBrush(ResolveColourWord(colour_word)); }

void RecreateWizardBrushes() {
  WizardGraphics& graphics = g_wizard.graphics;
  DeleteGraphicsObject(graphics.body_brush);
  DeleteGraphicsObject(graphics.header_brush);
  DeleteGraphicsObject(graphics.footer_brush);
  graphics.body_brush = CreateColourBrush(g_package.page_body_colour);
  graphics.header_brush = CreateColourBrush(g_package.header_colour);
  graphics.footer_brush = CreateColourBrush(g_package.frame_colour);
}

void ReleaseWizardGraphics() {
  WizardGraphics& graphics = g_wizard.graphics;
  DeleteGraphicsObject(graphics.palette);
  DeleteGraphicsObject(graphics.body_font);
  DeleteGraphicsObject(graphics.title_font);
  DeleteGraphicsObject(graphics.body_brush);
  DeleteGraphicsObject(graphics.header_brush);
  DeleteGraphicsObject(graphics.footer_brush);
  DeleteGraphicsObject(graphics.wedge_brush);
  DeleteGraphicsObject(graphics.wedge_pen);
}

void DrawWedge(HDC dc, const POINT* corners) {
  WizardGraphics& graphics = g_wizard.graphics;
  HPALETTE old_palette = SelectPalette(dc, (HPALETTE)graphics.palette, FALSE);
  RealizePalette(dc);
  HGDIOBJ old_brush = SelectObject(dc, graphics.wedge_brush);
  HGDIOBJ old_pen = SelectObject(dc, graphics.wedge_pen);
  Polygon(dc, corners, 4);
  SelectObject(dc, old_pen);
  SelectObject(dc, old_brush);
  SelectPalette(dc, old_palette, FALSE);
}
