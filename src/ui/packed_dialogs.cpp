#include "ui/packed_dialogs.h"

#include "base/memory.h"
#include "base/process_state.h"
#include "ui/dialog_blob.h"
#include "ui/dialog_templates.h"

static DialogCatalogue g_dialogs;

// One way to both kinds of dialog. The system reads a template only while it creates the dialog; a
// modal dialog is created before DialogBoxIndirectParamA returns, so the template goes right after.
static INT_PTR RunPackedTemplate(uint32_t id, HWND parent, DLGPROC procedure, LPARAM parameter, bool modal) {
  if (!g_dialogs.bytes && !OpenDialogCatalogue(kDialogBlob, kDialogBlobSize, &g_dialogs)) return -1;
  void* dialog_template = BuildDialogTemplate(&g_dialogs, id, nullptr);
  if (!dialog_template) return -1;
  HINSTANCE module = (HINSTANCE)g_process.module;
  LPCDLGTEMPLATEA packed = (LPCDLGTEMPLATEA)dialog_template;
  INT_PTR result = modal ? DialogBoxIndirectParamA(module, packed, parent, procedure, parameter)
                         : (INT_PTR)CreateDialogIndirectParamA(module, packed, parent, procedure, parameter);
  FreeMemory(dialog_template);
  return result;
}

HWND CreatePackedDialog(uint32_t id, HWND parent, DLGPROC procedure, LPARAM parameter) {
  INT_PTR dialog = RunPackedTemplate(id, parent, procedure, parameter, false);
  return dialog == -1 ? nullptr : (HWND)dialog;
}

INT_PTR ShowPackedDialog(uint32_t id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return RunPackedTemplate(id, owner, procedure, parameter, true);
}

void ReleasePackedDialogs() { CloseDialogCatalogue(&g_dialogs); }
