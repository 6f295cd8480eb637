// The wizard's pages: one dialog procedure for all of them. It fills a page's texts from the package in
// the current language, paints the header, the body and the wedge, runs the page's own set-up, and hands
// Enter and Esc to the frame.
#pragma once

#include <windows.h>

// Sent to a page to fill its texts again in the current language; lParam is the page index.
const UINT kRelabelPageMessage = WM_USER + 10;

// Sizing, maximizing and the keyboard menu: the wizard's windows have a fixed size and no menu to open.
bool IsFixedSizeCommand(WPARAM command);

// The page of that index as a child of the frame, at its origin; null when the system refuses.
HWND CreateWizardPage(HWND frame, int page);
