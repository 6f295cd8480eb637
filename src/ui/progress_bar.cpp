/*
 * Reads and moves a progress bar's position with the common control's PBM_GETPOS and PBM_SETPOS
 * messages.
 */
#include "progress_bar.h"

#include <windows.h>
#include <commctrl.h>

uint32_t GetProgressPosition(void* bar) { return (uint32_t)SendMessageA((HWND)bar, PBM_GETPOS, 0, 0); }

void SetProgressPosition(void* bar, uint32_t position) {
  SendMessageA((HWND)bar, PBM_SETPOS, position, 0);
}
