/*
 * Builds each wizard page as a child dialog of the frame. On creation it sets fonts, measures the
 * header, writes the page's texts and the frame's button captions, then hands the page to
 * SetUpPage. The page paints its own background (header band, body and, in the standard set, the
 * wedge) and keeps most statics see-through so that background shows. Commands go first to
 * OnPageCommand; Enter and Esc are then forwarded to the frame as Next and Cancel.
 * g_wizard.open_page, set while labelling, tells painting and colouring which page is open, and
 * StorePageChoices runs when the page is destroyed.
 */
#include "ui/wizard_page.h"

#include <windows.h>

#include "base/memory.h"
#include "base/package_numbers.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"
#include "ui/page_setup.h"
#include "ui/status_text.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

// A slot marked so keeps whatever text its button already has.
const int kNoCaption = -1;
const int kButtonCount = 4;  // Back, Next, Cancel and the destination page's Browse

// The button table's entry for Back, Next, Cancel and Browse, by page.
static const int8_t kButtonCaptions[kPageCount][kButtonCount] = {
    {kButtonBack, kButtonNext, kButtonCancel, kNoCaption},  // language
    {kButtonBack, kButtonNext, kButtonCancel, kNoCaption},  // welcome
    {kButtonBack, kButtonYes, kButtonNo, kNoCaption},       // licence
    {kButtonBack, kButtonNext, kButtonCancel, kNoCaption},  // readme
    {kNoCaption, kNoCaption, kNoCaption, kNoCaption},
    {kNoCaption, kNoCaption, kNoCaption, kNoCaption},
    {kButtonBack, kButtonNext, kButtonCancel, kButtonBrowse},  // destination
    {kNoCaption, kNoCaption, kNoCaption, kNoCaption},
    {kButtonBack, kButtonNext, kButtonCancel, kNoCaption},     // program group
    {kButtonBack, kButtonInstall, kButtonCancel, kNoCaption},  // ready
    {kNoCaption, kNoCaption, kButtonCancel, kNoCaption},       // installing
    {kNoCaption, kNoCaption, kButtonFinish, kNoCaption},       // finish
    {kNoCaption, kNoCaption, kButtonFinish, kNoCaption},       // uninstall
};

// Pages are created with the frame as parent, which holds Back, Next, Cancel and the footer.
static HWND FrameOf(HWND page) { return GetParent(page); }

// A text the package does not have leaves the template's.
static void SetExpandedText(HWND window, const char* text) {
  // A null text, or an expansion that returns null, leaves the control's current text.
  if (!text) return;
  char* expanded = ExpandVariables(text);
  if (expanded) SetWindowTextA(window, expanded);
  FreeMemory(expanded);
}

static void LabelButtons(HWND page, int index) {
  HWND frame = FrameOf(page);
  // Button ids are taken as consecutive from kBackButton, in the column order of kButtonCaptions.
  // The frame is searched first, then the page, where the destination page's Browse sits.
  for (int i = 0; i < kButtonCount; ++i) {
    int entry = kButtonCaptions[index][i];
    const char* caption = entry == kNoCaption ? nullptr : LookupString(kButtonTable, entry);
    if (!caption) continue;
    HWND button = GetDlgItem(frame, kBackButton + i);
    if (!button) button = GetDlgItem(page, kBackButton + i);
    SetWindowTextA(button, caption);
  }
}

// Every text of the page, the frame's caption and the buttons, in the current language.
static void LabelPage(HWND page, int index) {
  // Set first: ErasePage and ColourStatic read open_page to know which page they serve.
  g_wizard.open_page = index;
  const char* caption = LookupString(index, kPageCaptionEntry);
  // The background window gets the caption as stored, without variable expansion.
  if (g_wizard.background_window && caption) SetWindowTextA((HWND)g_wizard.background_window, caption);
  // The uninstall page leaves the frame's caption and buttons alone.
  if (index != kUninstallPage) {
    SetExpandedText(FrameOf(page), LookupString(index, kPageCaptionEntry));
    LabelButtons(page, index);
  }
  // Text entry n goes to the control with id 1000 + n; entries with no such control on this
  // template are skipped.
  for (int entry = 1; entry <= kLastPageTextEntry; ++entry) {
    HWND control = GetDlgItem(page, 1000 + entry);
    if (control) SetExpandedText(control, LookupString(index, entry));
  }
}

static void Relabel(HWND page, int index) {
  LabelPage(page, index);
  // The footer statics are see-through, so each id from kBrandingText through kFooterLine is
  // repainted by the frame behind it.
  for (int id = kBrandingText; id <= kFooterLine; ++id) InvalidateDlgItem(FrameOf(page), id, true);
}

static void SetFonts(HWND page) {
  SendDlgItemMessageA(page, kPageTitle, WM_SETFONT, (WPARAM)g_wizard.graphics.title_font, FALSE);
  static const uint16_t kBodyControls[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1013, 1018, 1019};
  for (uint16_t id : kBodyControls) {
    SendDlgItemMessageA(page, id, WM_SETFONT, (WPARAM)g_wizard.graphics.body_font, FALSE);
  }
}

static void MeasureHeader(HWND page) {
  RECT line;
  GetRectInParent(GetDlgItem(page, kHeaderLine), &line);
  // header_height is the bottom edge of the header line in page coordinates; ErasePage fills the
  // header band down to it.
  g_wizard.header_height = line.bottom;
}

static void FillBand(HDC dc, int top, int right, int bottom, void* brush) {
  RECT band = {0, top, right, bottom};
  FillRect(dc, &band, (HBRUSH)brush);
}

// The header band, the body and, in the standard set, the upper part of the wedge; its slope meets the
// part that the frame draws in the footer.
static void ErasePage(HWND page, HDC dc) {
  RECT client;
  GetClientRect(page, &client);
  int index = g_wizard.open_page;
  bool uninstall = index == kUninstallPage;
  // Except on the uninstall page, the rightmost 3 pixels are left unpainted.
  int right = uninstall ? client.right : client.right - 3;
  int height = client.bottom;
  int footer = g_wizard.footer_height;
  const WizardGraphics& graphics = g_wizard.graphics;
  FillBand(dc, 0, right, g_wizard.header_height, graphics.header_brush);
  bool welcome_in_header = index == kWelcomePage && (g_package.look_flags & kWelcomeBodyInHeaderColourFlag);
  void* body = welcome_in_header ? graphics.header_brush : graphics.body_brush;
  // On the uninstall page the body stops a footer height short of the bottom, and the page paints
  // the footer band itself.
  FillBand(dc, g_wizard.header_height, right, uninstall ? height - footer : height, body);
  if (uninstall) FillBand(dc, height - footer, right, height, graphics.footer_brush);
  if (g_package.dialog_set == 0) {
    int top = graphics.wedge_top;
    int bottom = graphics.wedge_bottom;
    // The divisor counts the footer below the page. At 96 dpi wedge_top is 90 and wedge_bottom
    // 140. With height 300 and footer 40, 50 * 40 / 340 truncates to 5, so the wedge runs from
    // right - 90 at the top to right - 134 at the bottom.
    int divisor = uninstall ? height : height + footer;
    POINT corners[4] = {{right - top, -1},
                        {right, -1},
                        {right, height},
                        {right - bottom + 1 + (bottom - top) * footer / divisor, height}};
    DrawWedge(dc, corners);
  }
  // The frame's branding text is redrawn, without erasing, after the page's background is painted.
  if (!uninstall) InvalidateRect(GetDlgItem(FrameOf(page), kBrandingText), nullptr, FALSE);
}

// Check boxes and the group box paint their own background; every other static is see-through.
static bool HasOwnBackground(int index, int id) {
  if (index == kStartMenuPage) return id >= kGroupCheck && id <= kQuickLaunchCheck;
  if (index == kFinishPage) return id >= kLaunchCheck && id <= kRestartCheck;
  return index == kDestinationPage && id == kDestinationGroup;
}

static COLORREF ThreeQuarters(COLORREF colour) {
  // Each channel is divided before multiplying: 255 gives 63 * 3 = 189.
  return RGB(GetRValue(colour) / 4 * 3, GetGValue(colour) / 4 * 3, GetBValue(colour) / 4 * 3);
}

static INT_PTR ColourStatic(HDC dc, HWND control) {
  int id = (int)GetWindowLongA(control, GWL_ID);  // what GetDlgCtrlID reads, without its import
  // Returning FALSE leaves the edit and the combo to the system's default colours.
  if (id == kDestinationEdit || id == kLanguageCombo) return FALSE;
  int index = g_wizard.open_page;
  COLORREF text = g_package.body_font_colour;
  if (id == kPageTitle) text = g_package.title_font_colour;
  if (index == kUninstallPage && (id == kUninstallBranding || id == kUninstallFooterLine)) {
    text = ThreeQuarters(ResolveColourWord(g_package.frame_colour));
  }
  SetTextColor(dc, text);
  SetBkMode(dc, TRANSPARENT);
  // The body brush gives these controls an opaque body-coloured background. The null stock brush
  // leaves the rest showing ErasePage's painting.
  if (HasOwnBackground(index, id)) return (INT_PTR)g_wizard.graphics.body_brush;
  return (INT_PTR)GetStockObject(NULL_BRUSH);
}

static void OnCommand(HWND page, WPARAM wparam, LPARAM lparam) {
  int id = LOWORD(wparam);
  // A true result means the page's own handler took the command, and nothing is forwarded.
  if (OnPageCommand(page, g_wizard.open_page, id, HIWORD(wparam))) return;
  // Enter and Esc reach the page first; the frame decides what they mean.
  if (id == IDOK) SendMessageA(FrameOf(page), WM_COMMAND, kNextButton, lparam);
  if (id == IDCANCEL) SendMessageA(FrameOf(page), WM_COMMAND, kCancelButton, lparam);
}

static INT_PTR CALLBACK PageProcedure(HWND page, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // Fonts and the header height come before the texts and SetUpPage. lparam carries the page
      // index. Returning FALSE sets no default focus; the frame's KeepFocusInWizard puts it on a
      // button when the page took none.
      SetFonts(page);
      MeasureHeader(page);
      LabelPage(page, (int)lparam);
      SetUpPage(page, (int)lparam);
      return FALSE;
    case kRelabelPageMessage:
      Relabel(page, (int)lparam);
      return TRUE;
    case WM_COMMAND:
      OnCommand(page, wparam, lparam);
      return TRUE;
    case WM_ERASEBKGND:
      ErasePage(page, (HDC)wparam);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return ColourStatic((HDC)wparam, (HWND)lparam);
    case WM_SYSCOLORCHANGE:
      // The frame forwards this message here; the new brushes are used from the next repaint on.
      RecreateWizardBrushes();
      return TRUE;
    case WM_SYSCOMMAND:
      // Returning TRUE marks the command handled, so sizing, maximizing and the Alt key menu do
      // nothing.
      return IsFixedSizeCommand(wparam);
    case WM_DESTROY:
      // The frame destroys the old page before opening another, so choices are stored whichever
      // way the user leaves.
      StorePageChoices(page, g_wizard.open_page);
      return TRUE;
  }
  return FALSE;
}

bool IsFixedSizeCommand(WPARAM command) {
  // The system uses the low four bits of a system command internally, so they are masked off
  // before comparing.
  command &= 0xFFF0;
  return command == SC_SIZE || command == SC_MAXIMIZE || command == SC_KEYMENU;
}

HWND CreateWizardPage(HWND frame, int page) {
  // template_id picks the page's dialog template. page goes along as the init parameter that
  // PageProcedure reads as the index.
  return CreatePackedDialog(g_package.pages[page].template_id, frame, PageProcedure, page);
}
