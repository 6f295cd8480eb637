/*
 * Writes the free space of root's drive into a window's text.
 */
#include <windows.h>

#include "system/free_space.h"
#include "ui/free_space_text.h"

void ShowFreeSpace(const char* root, void* control) {
  char text[16];
  FormatFreeSpace(GetFreeSpace(root), text);
  SetWindowTextA((HWND)control, text);
}
