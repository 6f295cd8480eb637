// For the end-to-end tests: "undo_log LOG" undoes an install log from its last line to its first, the way
// a rollback does (no window, no question), so that a test can remove an installation without the
// uninstaller's windows. Exits with 0 when the log was read and undone, 1 when it was no install log.
#include <windows.h>

#include "base/columns.h"
#include "base/process_state.h"
#include "base/text.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "system/worker_control.h"
#include "uninstall/start_uninstall.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  SetPackageDefaults();
  g_process.heap = HeapCreate(0, 0, 0);
  // The log's names replace these, as they replace the package's in a rollback.
  g_package.full_product_name = DuplicateText("", 0);
  g_package.short_product_name = DuplicateText("", 0);
  char temp[MAX_PATH + 1] = {};
  GetTempPathA(MAX_PATH, temp);
  g_process.temp_folder = temp;
  if (!CreateColumnList()) return 3;
  g_worker.uninstall_done_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // The rollback reads, deletes and undoes the log it is given; the log names itself as a file anyway.
  g_log.rollback_log_path = argv[1];
  StartUninstall(true);
  g_log.rollback_log_path = nullptr;
  return WaitForSingleObject(g_worker.uninstall_done_event, 0) == WAIT_OBJECT_0 ? 0 : 1;
}
