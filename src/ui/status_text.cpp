#include "ui/status_text.h"

#include <windows.h>

#include "base/process_state.h"

void GetRectInParent(void* window, RECT* rect) {
  GetWindowRect((HWND)window, rect);
  MapWindowPoints(HWND_DESKTOP, GetParent((HWND)window), (POINT*)rect, 2);
}

void InvalidateControl(void* control, bool in_parent) {
  RECT rect;
  GetRectInParent(control, &rect);
  HWND parent = GetParent((HWND)control);
  InvalidateRect(in_parent ? parent : GetParent(parent), &rect, TRUE);
}

void InvalidateDlgItem(void* dialog, int id, bool in_parent) {
  // Without the control there is no rectangle, and a null window would repaint the whole screen.
  HWND control = GetDlgItem((HWND)dialog, id);
  if (control) InvalidateControl(control, in_parent);
}

void ShowStatusText(void* window, void* control, const char* text) {
  if (g_process.silent) return;
  SetWindowTextA((HWND)control, text);
  // The page under the see-through text paints its background again; the frame behind the page would
  // leave the old text showing through the new one.
  InvalidateControl(control, true);
  UpdateWindow((HWND)window);
}
