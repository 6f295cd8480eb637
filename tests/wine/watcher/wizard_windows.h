// Finding the wizard of the program under test (its frame, the current page and the background window)
// and reading what they show.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WizardWindows {
  HWND frame = nullptr;       // a visible top-level wizard window (frame or uninstall page)
  HWND page = nullptr;        // the frame's child dialog; null for the uninstall page
  HWND background = nullptr;  // the full-screen background window, when there is one
};

WizardWindows FindWizardWindows(DWORD own_process_id);

// The page's title (control 1001), empty without a page.
std::wstring ReadPageTitle(const WizardWindows& windows);

bool IsComboBox(HWND control);
bool IsListBox(HWND control);
std::vector<std::wstring> ReadItems(HWND control);
// BST_CHECKED or BST_UNCHECKED for a check box or radio button, else -1.
int ReadCheck(HWND control);
bool HasOwnVisibleStyle(HWND window);

// Writes a STATE record, the windows and their direct controls, and END.
void WriteState(const std::wstring& label, const WizardWindows& windows);
