/*
 * Reads the class, the text and the child controls of windows that belong to other processes. Text
 * requests go through AskWindow, where the 2000 ms bound of SendMessageTimeoutW and a fallback
 * value keep a hung window from stalling the caller. IsWizardWindow combines FindDirectChild and
 * HasClass to tell a wizard frame from a message box.
 */
#include "window_reading.h"

#include <algorithm>

namespace {

const UINT kAnswerTimeoutMs = 2000;
const int kWizardBackButton = 1010;
const int kWizardCancelButton = 1012;

}  // namespace

bool HasClass(HWND window, const wchar_t* class_name) {
  wchar_t actual[64];
  // A class name longer than 63 characters comes back truncated, so it will not compare equal.
  if (!GetClassNameW(window, actual, 64)) return false;
  return lstrcmpiW(actual, class_name) == 0;
}

LRESULT AskWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT fallback) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer)) {
    return fallback;
  }
  return static_cast<LRESULT>(answer);
}

std::wstring ReadWindowText(HWND window) {
  if (window == nullptr) return std::wstring();
  LRESULT length = AskWindow(window, WM_GETTEXTLENGTH, 0, 0, -1);
  if (length < 0) return std::wstring();
  // The extra slot leaves room for the terminating null that WM_GETTEXT writes.
  std::wstring text(length + 1, L'\0');
  LRESULT copied = AskWindow(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]), -1);
  if (copied < 0) return std::wstring();
  // Clamping to the first length keeps the result inside the characters the buffer was sized for,
  // whatever count the second answer reports.
  text.resize(std::min<size_t>(copied, length));
  return text;
}

HWND FindDirectChild(HWND parent, int id) {
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetDlgCtrlID(child) == id) return child;
  }
  return nullptr;
}

bool IsWizardWindow(HWND dialog) {
  HWND back = FindDirectChild(dialog, kWizardBackButton);
  HWND cancel = FindDirectChild(dialog, kWizardCancelButton);
  return back != nullptr && cancel != nullptr && HasClass(back, L"Button") && HasClass(cancel, L"Button");
}
