/*
 * Finds the wizard of another process and writes what it shows as records. FindWizardWindows
 * enumerates the top-level windows and skips those of the driver's own process. It keeps the first
 * background-class window, and as the frame the first visible dialog-class window that
 * IsWizardWindow accepts; the frame's first child dialog becomes the page. WriteState writes
 * STATE, then the frame with its direct children except the page, then the page with its direct
 * children. The background window follows on its own, then END; each child is read through
 * ObserveControl.
 */
#include "wizard_windows.h"

#include <commctrl.h>

#include "watcher_records.h"
#include "window_reading.h"
#include "wizard_records.h"

namespace {

const int kPageTitleId = 1001;
const wchar_t kBackgroundClass[] = L"TolvaneBGWindow";

// Carries the process id into the EnumWindows callback and collects results there; the handles
// start null, so the first match of each kind wins.
struct Search {
  DWORD own_process_id;
  WizardWindows found;
};

bool BelongsToOther(HWND window, DWORD own_process_id) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id != own_process_id;
}

// Always returns TRUE, so the enumeration visits every top-level window even after both kinds are
// found.
BOOL CALLBACK CollectWizardWindow(HWND window, LPARAM parameter) {
  Search* search = reinterpret_cast<Search*>(parameter);
  if (!BelongsToOther(window, search->own_process_id)) return TRUE;
  if (search->found.background == nullptr && HasClass(window, kBackgroundClass)) search->found.background = window;
  if (search->found.frame == nullptr && IsWindowVisible(window) && HasClass(window, L"#32770") &&
      IsWizardWindow(window)) {
    search->found.frame = window;
  }
  return TRUE;
}

HWND FindPage(HWND frame) {
  for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HasClass(child, L"#32770")) return child;
  }
  return nullptr;
}

bool IsCheckButton(HWND control) {
  if (!HasClass(control, L"Button")) return false;
  LONG type = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
         type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

// Class names longer than 63 characters are cut short; if GetClassNameW fails, the empty initial
// text is returned.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = L"";
  GetClassNameW(window, name, 64);
  return name;
}

// Fields that do not apply keep their -1 defaults. checked is read only for check or radio buttons
// through ReadCheck, selected only for combo and list boxes, and value only for progress bars.
// items stays empty for every other class.
ObservedControl ObserveControl(HWND control, const std::wstring& role) {
  ObservedControl observed;
  observed.role = role;
  observed.id = GetDlgCtrlID(control);
  observed.class_name = ClassOf(control);
  observed.text = ReadWindowText(control);
  // Only the control's own WS_VISIBLE style is tested, so a control inside a hidden page can still
  // record 1.
  observed.visible = HasOwnVisibleStyle(control);
  observed.enabled = IsWindowEnabled(control) != FALSE;
  observed.checked = ReadCheck(control);
  if (IsComboBox(control)) observed.selected = static_cast<int>(AskWindow(control, CB_GETCURSEL, 0, 0, -1));
  if (IsListBox(control)) observed.selected = static_cast<int>(AskWindow(control, LB_GETCURSEL, 0, 0, -1));
  if (HasClass(control, PROGRESS_CLASSW)) observed.value = static_cast<int>(AskWindow(control, PBM_GETPOS, 0, 0, -1));
  GetWindowRect(control, &observed.rect);
  observed.items = ReadItems(control);
  return observed;
}

void WriteWindow(const std::wstring& role, HWND window) {
  RECT rect = {};
  GetWindowRect(window, &rect);
  WriteRecord(FormatWindowRecord(role, ClassOf(window), ReadWindowText(window), HasOwnVisibleStyle(window),
                                 IsWindowEnabled(window) != FALSE, rect));
}

// Walks only the direct children. `skipped` keeps the page dialog out of the frame's controls,
// since WriteState records the page as a window of its own.
void WriteControls(const std::wstring& role, HWND parent, HWND skipped) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (child != skipped) WriteRecord(FormatControlRecord(ObserveControl(child, role)));
  }
}

}  // namespace

WizardWindows FindWizardWindows(DWORD own_process_id) {
  Search search = {own_process_id, {}};
  EnumWindows(CollectWizardWindow, reinterpret_cast<LPARAM>(&search));
  // The page is looked up only when a frame was found; otherwise it stays null.
  if (search.found.frame != nullptr) search.found.page = FindPage(search.found.frame);
  return search.found;
}

std::wstring ReadPageTitle(const WizardWindows& windows) {
  if (windows.page == nullptr) return std::wstring();
  return ReadWindowText(FindDirectChild(windows.page, kPageTitleId));
}

bool IsComboBox(HWND control) { return HasClass(control, L"ComboBox"); }

bool IsListBox(HWND control) { return HasClass(control, L"ListBox"); }

// For each item the length is asked first and a buffer of length+1 holds the terminator. The
// result is then cut to the copied count when that is smaller than the buffer, else to the length:
// a length of 5 with 5 copied gives 5 characters. A negative length or copy result gives an empty
// item, and a count of 0 gives no items.
std::vector<std::wstring> ReadItems(HWND control) {
  std::vector<std::wstring> items;
  bool combo = IsComboBox(control);
  if (!combo && !IsListBox(control)) return items;
  LRESULT count = AskWindow(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = AskWindow(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0, -1);
    if (length < 0) length = 0;
    std::wstring item(length + 1, L'\0');
    LRESULT copied =
        AskWindow(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(&item[0]), -1);
    item.resize(copied < 0 ? 0 : static_cast<size_t>(copied) < item.size() ? copied : length);
    items.push_back(item);
  }
  return items;
}

int ReadCheck(HWND control) {
  if (!IsCheckButton(control)) return -1;
  return static_cast<int>(AskWindow(control, BM_GETCHECK, 0, 0, -1));
}

bool HasOwnVisibleStyle(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void WriteState(const std::wstring& label, const WizardWindows& windows) {
  WriteRecord(FormatStateRecord(label));
  if (windows.frame != nullptr) {
    WriteWindow(L"frame", windows.frame);
    WriteControls(L"frame", windows.frame, windows.page);
  }
  if (windows.page != nullptr) {
    WriteWindow(L"page", windows.page);
    WriteControls(L"page", windows.page, nullptr);
  }
  // The background is written as a window only; its children are not recorded.
  if (windows.background != nullptr) WriteWindow(L"background", windows.background);
  WriteRecord(FormatEndRecord());
}
