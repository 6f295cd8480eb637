#include "ui/background_window.h"

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/process_state.h"
#include "package/background_records.h"
#include "package/package_state.h"
#include "package/settings_records.h"
#include "package/variables.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

const int kBackgroundIcon = 100;
const UINT kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;  // italic overhangs stay visible
const int kDefaultPoints = 12;

// Variables are expanded before the split, so that one may stand for a whole field.
static void SplitExpanded(const char* text, bool quoted) {
  char* expanded = ExpandVariables(text);
  SplitColumns(expanded, quoted);
  FreeMemory(expanded);
}

static bool ColumnIs(int index, const char* word) { return TextEqualsNoCase(GetColumn(index), word); }

// Where a box of `size` pixels starts along an axis of `extent` pixels, `distance` from the near or the
// far edge.
static int Place(bool far_edge, int extent, int size, int distance) {
  return far_edge ? extent - size - distance : distance;
}

// The place that the columns of the anchor word and of the distance give.
static int PlaceAcross(int word_column, const char* far_word, int distance_column, int extent, int size) {
  return Place(ColumnIs(word_column, far_word), extent, size, GetColumnNumber(distance_column));
}

static HFONT CreateLineFont(int dpi) {
  int points = GetColumnNumber(6);
  const char* face = GetColumn(5);
  return CreateFontA(-MulDiv(points ? points : kDefaultPoints, dpi, 72), GetColumnNumber(7), 0, 0,
                     GetColumnNumber(8) * 100, GetColumnNumber(9) != 0, GetColumnNumber(10) != 0, FALSE,
                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH,
                     *face ? face : "Tahoma");
}

// used[0] and used[1]: the pixels that lines already take from the top and from the bottom edge, so
// that each line of an edge stacks onto the ones before it.
static void DrawTextLine(HDC dc, const char* line, int width, int height, int dpi, int* used) {
  SplitExpanded(line, true);
  const char* text = GetColumn(0);
  HFONT font = CreateLineFont(dpi);
  HGDIOBJ old_font = SelectObject(dc, font);
  RECT box = {};
  DrawTextA(dc, text, -1, &box, DT_CALCRECT | kLineFormat);
  bool bottom = ColumnIs(2, "bottom");
  int offset = GetColumnNumber(4) + used[bottom];
  used[bottom] = offset + box.bottom;
  int x = PlaceAcross(1, "right", 3, width, box.right);
  int y = Place(bottom, height, box.bottom, offset);
  // The shadow first, moved right and down; then the line over it.
  int shadow = GetColumnNumber(12);
  for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
    int move = pass ? 0 : shadow;
    RECT at = {x + move, y + move, x + move + box.right, y + move + box.bottom};
    SetTextColor(dc, SwapRedAndBlue((uint32_t)GetColumnNumber(pass ? 11 : 13)));
    DrawTextA(dc, text, -1, &at, kLineFormat);
  }
  SelectObject(dc, old_font);
  DeleteObject(font);
}

void PaintBackground(HDC dc, int width, int height) {
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  SetBkMode(dc, TRANSPARENT);
  int used[2] = {0, 0};
  for (int i = 0; i < g_package.background_texts.Count(); ++i) {
    DrawTextLine(dc, g_package.background_texts.Get(i), width, height, dpi, used);
  }
  PointerArray* bitmaps = g_package.background_bitmaps;
  for (int i = 0; bitmaps && i < bitmaps->count; ++i) {
    BackgroundBitmap* item = (BackgroundBitmap*)bitmaps->items[i];
    BITMAP size;
    if (!GetObjectA(item->bitmap, sizeof(size), &size)) continue;
    SplitExpanded(item->placement, false);
    DrawImage(dc, (HBITMAP)item->bitmap, PlaceAcross(0, "right", 2, width, size.bmWidth),
              PlaceAcross(1, "bottom", 3, height, size.bmHeight));
  }
}

// The bitmap's own colour table as a palette; bitmaps of more than 256 colours have none and take the
// halftone palette.
static HPALETTE CreateImagePalette(HDC dc, HDC image) {
  struct {
    WORD version;
    WORD count;
    uint32_t entries[256];  // read as RGBQUAD, turned into PALETTEENTRY in place
  } palette;
  palette.version = 0x300;
  palette.count = (WORD)GetDIBColorTable(image, 0, 256, (RGBQUAD*)palette.entries);
  if (!palette.count) return CreateHalftonePalette(dc);
  for (int i = 0; i < palette.count; ++i) palette.entries[i] = SwapRedAndBlue(palette.entries[i]);
  return CreatePalette((const LOGPALETTE*)&palette);
}

void DrawImage(HDC dc, HBITMAP bitmap, int x, int y) {
  BITMAP size;
  if (!GetObjectA(bitmap, sizeof(size), &size)) return;
  HDC image = CreateCompatibleDC(dc);
  HGDIOBJ old_bitmap = SelectObject(image, bitmap);
  HPALETTE palette = nullptr;
  HPALETTE old_palette = nullptr;
  if (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) {
    palette = CreateImagePalette(dc, image);
    old_palette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  BitBlt(dc, x, y, size.bmWidth, size.bmHeight, image, 0, 0, SRCCOPY);
  if (palette) {
    SelectPalette(dc, old_palette, FALSE);
    DeleteObject(palette);
  }
  SelectObject(image, old_bitmap);
  DeleteDC(image);
}

// Bands of the gradient entries, top to bottom; the palette maps them on a palette display.
static void PaintGradient(HDC dc, int width, int height) {
  HPALETTE old_palette = SelectPalette(dc, (HPALETTE)g_wizard.graphics.palette, FALSE);
  RealizePalette(dc);
  RECT band = {0, 0, width, 0};
  for (int i = 0; i < kGradientSteps; ++i) {
    band.top = band.bottom;
    band.bottom = (i + 1) * height / kGradientSteps;
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(kGradientEntry + i));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  SelectPalette(dc, old_palette, FALSE);
}

// The window stays where it is: it cannot be moved or dragged, a double click anywhere on its frame
// does nothing, and closing it is the wizard's Cancel.
static LRESULT CALLBACK BackgroundProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  RECT client;
  GetClientRect(window, &client);
  switch (message) {
    case WM_ERASEBKGND:
      PaintGradient((HDC)wparam, client.right, client.bottom);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      PaintBackground(dc, client.right, client.bottom);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SYSCOMMAND: {
      WPARAM command = wparam & 0xFFF0;  // the low bits tell how the command was given
      if (command == SC_MOVE) return 0;
      if (command != SC_CLOSE) break;
      SendMessageA((HWND)g_wizard.frame, WM_COMMAND, IDCANCEL, 0);
      return 0;
    }
    case WM_NCLBUTTONDOWN:
      if (wparam == HTCAPTION) return 0;
      break;
    case WM_NCLBUTTONDBLCLK:
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND CreateBackgroundWindow() {
  HINSTANCE instance = (HINSTANCE)g_process.module;
  WNDCLASSA window_class = {};
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = BackgroundProcedure;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kBackgroundIcon));
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = "TolvaneBGWindow";
  RegisterClassA(&window_class);  // a second window of the run finds the class registered
  DWORD style = WS_SYSMENU | WS_MINIMIZEBOX;
  style |= g_package.look_flags & kBackgroundTitleBarFlag ? WS_CAPTION : WS_POPUP;
  HWND window = CreateWindowExA(0, window_class.lpszClassName, "", style, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                GetSystemMetrics(SM_CYSCREEN), GetDesktopWindow(), nullptr, instance, nullptr);
  if (window) ShowWindow(window, SW_SHOWMAXIMIZED);
  return window;
}
