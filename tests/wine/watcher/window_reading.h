// Reading the windows of another process: their class, their text, and whether a dialog box is a
// wizard frame rather than a message box.
#pragma once

#include <windows.h>

#include <string>

bool HasClass(HWND window, const wchar_t* class_name);

// Asks the owning thread for the text, which works across processes; a window that does not answer in
// time reads as empty rather than stalling the caller.
std::wstring ReadWindowText(HWND window);

// A message taken across processes with a time-out: `fallback` when the window does not answer.
LRESULT AskWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT fallback);

// The wizard's frame and the uninstall page are dialog boxes too, but they carry the Back and Cancel
// buttons (1010, 1012), which no message box or question has.
bool IsWizardWindow(HWND dialog);

// A direct child of `parent` with the control id, or null (GetDlgItem would also find deeper ones when
// the parent is a control parent).
HWND FindDirectChild(HWND parent, int id);
