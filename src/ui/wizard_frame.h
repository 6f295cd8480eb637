// The wizard's frame: the top-level window that holds one page at a time, the Back, Next and Cancel
// buttons and the footer, and that decides which page comes next. Destroying it ends the wizard's
// message loop.
#pragma once

#include <windows.h>

// Creates the frame (owned by owner) with the first enabled page; null when the system refuses.
HWND CreateWizardFrame(HWND owner);
