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

// The worker undoes the log with nobody watching, so its questions take the answers that lose nothing:
// a shared file stays, a file in use goes at the next restart. A page that shows the progress and asks
// (template 141, with its leftover-files tree) does not fit the program's 64 KiB yet.
static void RunUninstallPage() {
  WorkerRun run = {};
  if (StartWorker(UninstallWorker, &run)) WaitForWorker();
}

// Files in use go at the next restart, which is offered; otherwise the success message, also when
// folders that hold other files were left in place. A silent run shows neither (unattended).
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
