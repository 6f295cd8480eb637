// What each wizard page does beyond its texts: the language list, the licence and readme texts, the
// destination folder with its free space, the program group and shortcut choices, the start of the
// installation, the finish choices; and what the user chose, taken into the package state when the page
// closes.
#pragma once

#include <windows.h>

void SetUpPage(HWND page, int index);

// A command of the page's own controls; false when the page has nothing to do with it.
bool OnPageCommand(HWND page, int index, int id, int notification);

// Called when the page closes, on Next and on Back alike.
void StorePageChoices(HWND page, int index);
