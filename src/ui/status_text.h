// Texts that the workers show on their page while they run.
#pragma once

struct tagRECT;

// The window's rectangle in its parent's client coordinates.
void GetRectInParent(void* window, tagRECT* rect);

// Has the control's area repainted, with erasing, in its parent (in_parent) or its parent's parent.
// Transparent texts need this: the control alone would paint over its old text.
void InvalidateControl(void* control, bool in_parent);

// The same for the dialog's control with the given id; nothing when the dialog has none.
void InvalidateDlgItem(void* dialog, int id, bool in_parent);

// Sets the control's text and repaints window at once; nothing in silent mode.
void ShowStatusText(void* window, void* control, const char* text);
