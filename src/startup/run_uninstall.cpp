#include "startup/run_uninstall.h"

#include <windows.h>

#include "base/exit_codes.h"
#include "base/file_io.h"
#include "base/process_state.h"
#include "package/package_state.h"
#include "system/message_box.h"
#include "system/restart.h"
#include "system/worker_control.h"
#include "system/worker_watcher.h"
#include "uninstall/rollback.h"
#include "uninstall/start_uninstall.h"
#include "uninstall/uninstall_state.h"
#include "uninstall/uninstall_worker.h"

// The uninstall page belongs here, for a run that is not silent (g_process.unattended clear): shown
// modal and without an owner, after the wizard's drawing objects are made, it starts UninstallWorker
// with itself as the watcher and ends when the worker is done or, with folders left over, when the user
// leaves the leftover view. Until it is there, and in a silent run, the worker runs with nobody watching.
static void RunUninstallPage() {
  WorkerRun run = {};
  if (StartWorker(UninstallWorker, &run)) WaitForWorker();
}

// Files in use go at the next restart, which is offered; otherwise the success message, unless the
// page has already listed the folders left over. A silent run shows neither (unattended).
static void FinishUninstall() {
  const char* caption = g_uninstall.caption;
  if (g_uninstall.pending_deletions.Count()) {
    DeletePendingAtRestart();
    g_process.exit_code = kExitRestartNeeded;
    if (ShowMessage(nullptr, caption,
                    "To complete the deinstallation your computer must be restarted. \nSome files are in use "
                    "and can be deleted during system reboot only. \n\nRestart the system now?",
                    nullptr, kBoxYesNo | kIconQuestion) == IDYES) {
      RestartComputer(false);
    }
    return;
  }
  g_process.exit_code = kExitSuccess;
  if (g_uninstall.leftover_folders.Count()) return;
  ShowMessage(nullptr, caption, "%s have been succesfully removed from your computer.",
              g_package.full_product_name, kBoxOk);
}

void RunUninstallMode() {
  CloseIfOpen(g_process.own_file);
  if (!StartUninstall(false)) return;
  RunUninstallPage();
  WriteSelfDeleteScript();
  if (IsEventSet(g_worker.uninstall_done_event)) {
    FinishUninstall();
  } else if (!g_worker.cancelled) {
    g_process.exit_code = kExitSetupDamaged;  // a log without a single action line
  }
}
