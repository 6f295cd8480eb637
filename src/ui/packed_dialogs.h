// Dialogs made from the templates that the program carries (ui/dialog_blob.h): finished DLGTEMPLATEs,
// which the build made from the packed descriptions and which travel deflated with the program's other
// constants.
#pragma once

#include <stdint.h>
#include <windows.h>

// A modeless dialog from template `id`, or null when the template is missing or the system refuses it.
HWND CreatePackedDialog(uint32_t id, HWND parent, DLGPROC procedure, LPARAM parameter);

// Runs template `id` as a modal dialog: the result it ended with, or -1 when it could not be shown.
INT_PTR ShowPackedDialog(uint32_t id, HWND owner, DLGPROC procedure, LPARAM parameter);
