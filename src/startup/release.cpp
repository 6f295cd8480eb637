#include <windows.h>

#include "base/file_io.h"
#include "base/process_state.h"
#include "log/install_log.h"
#include "package/background_records.h"
#include "startup/release.h"
#include "system/library_loader.h"
#include "system/system_facts.h"
#include "system/worker_control.h"
#include "ui/wizard_graphics.h"

// Handles, libraries and drawing objects are given back one by one. Every string, list and buffer of
// the run lives on the private heap, which goes as a whole: freeing them one by one first would only
// take time and code.
void ReleaseSetupState() {
  ReleaseWizardGraphics();
  ReleaseBackgroundBitmaps();
  CloseRollbackLog();
  CloseIfOpen(g_process.own_file);
  ReleaseWorkerEvents();
  CloseIfOpen(g_system.thread_token);
  if (g_system.rich_edit_library) FreeLibrary((HMODULE)g_system.rich_edit_library);
  g_system.rich_edit_library = nullptr;
  ReleaseLoadedFunctions();
  if (g_process.heap) HeapDestroy(g_process.heap);
  g_process.heap = nullptr;
}
