#include "ui/packed_dialogs.h"

#include "base/process_state.h"
#include "ui/dialog_blob.h"
#include "ui/dialog_format.h"

// The blob's records: u16 id, u16 length, then the template, its length a multiple of four so that
// the next one starts aligned as the system requires.
static LPCDLGTEMPLATEA FindTemplate(uint32_t id) {
  const uint8_t* at = kDialogBlob;
  const uint8_t* end = kDialogBlob + kDialogBlobSize;
  while (end - at >= (int)kTemplateRecordHeader) {
    uint32_t record_id = at[0] | at[1] << 8;
    uint32_t length = at[2] | at[3] << 8;
    at += kTemplateRecordHeader;
    if (record_id == id) return (LPCDLGTEMPLATEA)at;
    at += length;
  }
  return nullptr;
}

// One way to both kinds of dialog.
static INT_PTR RunPackedTemplate(uint32_t id, HWND parent, DLGPROC procedure, LPARAM parameter, bool modal) {
  LPCDLGTEMPLATEA dialog_template = FindTemplate(id);
  if (!dialog_template) return -1;
  HINSTANCE module = (HINSTANCE)g_process.module;
  return modal ? DialogBoxIndirectParamA(module, dialog_template, parent, procedure, parameter)
               : (INT_PTR)CreateDialogIndirectParamA(module, dialog_template, parent, procedure, parameter);
}

HWND CreatePackedDialog(uint32_t id, HWND parent, DLGPROC procedure, LPARAM parameter) {
  INT_PTR dialog = RunPackedTemplate(id, parent, procedure, parameter, false);
  return dialog == -1 ? nullptr : (HWND)dialog;
}

INT_PTR ShowPackedDialog(uint32_t id, HWND owner, DLGPROC procedure, LPARAM parameter) {
  return RunPackedTemplate(id, owner, procedure, parameter, true);
}
