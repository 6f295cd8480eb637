#include "ui/wizard_frame.h"

#include <windows.h>

#include "base/memory.h"
#include "base/package_numbers.h"
#include "install/program_lists.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/message_box.h"
#include "system/worker_control.h"
#include "ui/destination_check.h"
#include "ui/dialog_ids.h"
#include "ui/install_page_watcher.h"
#include "ui/packed_dialogs.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_page.h"
#include "ui/wizard_state.h"

// Where the footer's branding corner leads.
const char kProjectAddress[] = "https://tolvane.org/";
const int kLinkWidth = 80;
const int kPathTextSize = 32768;

static HWND Frame() { return (HWND)g_wizard.frame; }

static bool IsPageEnabled(int page) { return g_package.pages[page].enabled != 0; }

// The first enabled page from `page` upward, before the uninstaller's page; -1 when there is none.
static int NextEnabledPage(int page) {
  for (; page < kUninstallPage; ++page) {
    if (IsPageEnabled(page)) return page;
  }
  return -1;
}

static int PreviousEnabledPage(int page) {
  while (--page >= 0) {
    if (IsPageEnabled(page)) return page;
  }
  return -1;
}

static void ShowButton(int id, bool shown) {
  HWND button = GetDlgItem(Frame(), id);
  ShowWindow(button, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(button, shown);
}

static void OpenPage(int page) {
  if (g_wizard.page_window) DestroyWindow((HWND)g_wizard.page_window);
  g_wizard.current_page = page;
  g_wizard.page_window = CreateWizardPage(Frame(), page);
}

// A page that focuses none of its controls leaves the keyboard with Next, or with Cancel once Next is gone;
// otherwise the focus would stay with the page just destroyed and the keys would go nowhere.
static void KeepFocusInWizard() {
  HWND focus = GetFocus();
  if (focus && IsChild(Frame(), focus)) return;
  bool next_shown = g_wizard.current_page < kInstallingPage;
  SetFocus(GetDlgItem(Frame(), next_shown ? kNextButton : kCancelButton));
}

static void EndWizard() {
  DestroyWindow(Frame());
  g_wizard.page_window = nullptr;
}

// The typed folder must be usable before the wizard leaves the destination page.
static bool IsDestinationAccepted() {
  if (g_wizard.current_page != kDestinationPage) return true;
  char* path = (char*)AllocateZeroed(kPathTextSize);
  if (!path) return false;
  SendDlgItemMessageA((HWND)g_wizard.page_window, kDestinationEdit, WM_GETTEXT, kPathTextSize, (LPARAM)path);
  bool accepted = ConfirmDestination(Frame(), path, g_package.package_header.total_size);
  FreeMemory(path);
  return accepted;
}

static void GoForward() {
  if (!IsDestinationAccepted()) return;
  int left = g_wizard.current_page;
  int next = NextEnabledPage(left + 1);
  g_wizard.previous_page = left;
  if (next < 0) {
    g_wizard.last_page = left;
    EndWizard();
    return;
  }
  // The lists of the page left and of every disabled page passed over, in page order.
  for (int page = left; page < next; ++page) {
    RunProgramLists(g_package.pages[page].programs, g_package.pages[page].dll_calls);
  }
  OpenPage(next);
  // From the installing page on there is no way back.
  bool before_installing = next < kInstallingPage;
  ShowButton(kBackButton, before_installing);
  if (!before_installing) ShowButton(kNextButton, false);
  // Enter on the finish page means Finish, the one button left.
  if (next == kFinishPage) SendMessageA(Frame(), DM_SETDEFID, kCancelButton, 0);
  KeepFocusInWizard();
}

static void GoBack() {
  if (g_wizard.previous_page < 0) return;
  int page = g_wizard.previous_page;
  g_wizard.previous_page = PreviousEnabledPage(page);
  if (g_wizard.previous_page < 0) ShowButton(kBackButton, false);
  OpenPage(page);
  KeepFocusInWizard();
}

static bool AskCancelQuestion() {
  MessageEntry entry =
      g_wizard.current_page == kInstallingPage ? kMessageCancelInstallQuestion : kMessageCancelQuestion;
  const char* question = LookupString(kMessageTable, entry);
  return ShowMessage(Frame(), g_package.setup_caption, question ? question : "", nullptr,
                     kBoxYesNo | kIconQuestion) == IDYES;
}

// The worker stands still while the user is asked; a confirmed cancel stops it and waits until it has
// rolled back what it installed.
static void Cancel() {
  PauseWorker();
  if (g_worker.thread_id && !IsEventSet(g_worker.install_done_event)) {
    if (!AskCancelQuestion()) {
      ResumeWorker();
      return;
    }
    CancelWorker();
    WaitForWorker();
    EndWizard();
    return;
  }
  ResumeWorker();
  WaitForWorker();
  if (g_wizard.current_page == kFinishPage) {
    g_wizard.last_page = kUninstallPage;  // the end of the run treats it as the finish page
  } else if (!AskCancelQuestion()) {
    return;
  }
  EndWizard();
}

static void OnCommand(int id) {
  bool installing = g_wizard.current_page == kInstallingPage || g_wizard.current_page == kFinishPage;
  if (id == kNextButton || (id == IDOK && !installing)) {
    GoForward();
  } else if (id == kBackButton) {
    GoBack();
  } else if (id == kCancelButton || id == IDCANCEL) {
    Cancel();
  }
}

static void SetUpFrame(HWND frame) {
  g_wizard.frame = frame;
  g_wizard.link_cursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // the hand; absent before Windows 98
  if (g_package.background_window) {
    SetWindowLongA(frame, GWL_STYLE, GetWindowLongA(frame, GWL_STYLE) & ~WS_MINIMIZEBOX);
  } else {
    HICON icon = LoadIconA((HINSTANCE)GetModuleHandleA(nullptr), MAKEINTRESOURCEA(100));
    SetClassLongA(frame, GCL_HICON, (LONG)icon);
  }
  static const uint16_t kFooterControls[] = {kBrandingText, kFooterLineLeft, kBackButton, kNextButton,
                                             kCancelButton};
  for (uint16_t id : kFooterControls) {
    SendDlgItemMessageA(frame, id, WM_SETFONT, (WPARAM)g_wizard.graphics.body_font, FALSE);
  }
  RECT client;
  RECT line;
  GetClientRect(frame, &client);
  GetWindowRect(GetDlgItem(frame, kFooterLine), &line);
  MapWindowPoints(HWND_DESKTOP, frame, (POINT*)&line, 2);
  g_wizard.footer_height = client.bottom - line.top;
  g_wizard.previous_page = -1;
  int first = NextEnabledPage(0);
  if (first >= 0) OpenPage(first);
}

static bool IsStandardSet() { return g_package.dialog_set == 0; }

// The footer band, and in the standard set the footer's part of the wedge that the page begins.
static void EraseFooter(HWND frame, HDC dc) {
  RECT client;
  GetClientRect(frame, &client);
  int width = client.right;
  int height = client.bottom;
  int footer = g_wizard.footer_height;
  RECT band = {0, height - footer, width, height};
  FillRect(dc, &band, (HBRUSH)g_wizard.graphics.footer_brush);
  if (!IsStandardSet()) return;
  int top = g_wizard.graphics.wedge_top;
  int bottom = g_wizard.graphics.wedge_bottom;
  POINT corners[4] = {{width - bottom + 1 + (bottom - top) * footer / height, height - footer},
                      {width - 1, height - footer},
                      {width - 1, height - 1},
                      {width - bottom, height - 1}};
  DrawWedge(dc, corners);
}

static COLORREF FiveSixths(COLORREF colour) {
  return RGB(GetRValue(colour) * 5 / 6, GetGValue(colour) * 5 / 6, GetBValue(colour) * 5 / 6);
}

static INT_PTR ColourFooterText(HDC dc, HWND control) {
  COLORREF footer = ResolveColourWord(g_package.frame_colour);
  SetBkColor(dc, footer);
  SetBkMode(dc, TRANSPARENT);
  if (GetWindowLongA(control, GWL_ID) == kBrandingText) SetTextColor(dc, FiveSixths(footer));
  return (INT_PTR)GetStockObject(NULL_BRUSH);
}

// The branding corner of the footer opens the project's page.
static void TrackLink(HWND frame, UINT message, LPARAM position) {
  if (g_package.extra_flags & kHideWebLinkFlag) return;
  RECT client;
  GetClientRect(frame, &client);
  int x = (short)LOWORD(position);
  int y = (short)HIWORD(position);
  if (x < 0 || x >= kLinkWidth || y < client.bottom - g_wizard.footer_height - 5 || y >= client.bottom - 30) return;
  SetCursor((HCURSOR)g_wizard.link_cursor);
  if (message == WM_LBUTTONUP) ShellExecuteA(nullptr, "open", kProjectAddress, nullptr, nullptr, SW_SHOW);
}

// Over the background window the frame cannot be minimized either.
static bool IsSwallowedCommand(WPARAM command) {
  if (IsFixedSizeCommand(command)) return true;
  return (command & 0xFFF0) == SC_MINIMIZE && g_package.background_window;
}

static INT_PTR CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      SetUpFrame(frame);
      return FALSE;
    case WM_COMMAND:
      OnCommand(LOWORD(wparam));
      return TRUE;
    case kInstallFailedMessage:
      WaitForWorker();
      EndWizard();
      return TRUE;
    case WM_SYSCOMMAND:
      return IsSwallowedCommand(wparam);
    case WM_ERASEBKGND:
      EraseFooter(frame, (HDC)wparam);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      return ColourFooterText((HDC)wparam, (HWND)lparam);
    case WM_SYSCOLORCHANGE:
      SendMessageA((HWND)g_wizard.page_window, WM_SYSCOLORCHANGE, wparam, lparam);
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      TrackLink(frame, message, lparam);
      return TRUE;
    case WM_DESTROY:
      g_wizard.frame = nullptr;
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

HWND CreateWizardFrame(HWND owner) {
  return CreatePackedDialog(g_package.dialog_set + kWizardFrame, owner, FrameProcedure, 0);
}
