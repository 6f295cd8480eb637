#include "uninstall/rollback.h"

#include <windows.h>

#include "base/exit_codes.h"
#include "base/process_state.h"
#include "install/install_worker.h"
#include "log/install_log.h"
#include "system/restart_replace.h"
#include "system/worker_control.h"
#include "uninstall/start_uninstall.h"
#include "uninstall/uninstall_state.h"

void RollBackInstallation() {
  CloseRollbackLog();
  StartUninstall(true);
  // A log that could not be read is still this installation's temporary file.
  if (g_log.rollback_log_path) DeleteFileA(g_log.rollback_log_path);
  DeletePendingAtRestart();
}

void DeletePendingAtRestart() {
  const StringList& pending = g_uninstall.pending_deletions;
  for (int i = 0; i < pending.Count(); ++i) ReplaceAtRestart(pending.Get(i), nullptr);
}

unsigned long __stdcall InstallWithRollback(void* parameter) {
  WorkerRun* run = (WorkerRun*)parameter;
  RunInstallation(run);
  if (!run->outcome.succeeded) {
    // A cancel keeps the code the run started with; anything else that stopped the worker is a failure.
    if (!g_worker.cancelled) g_process.exit_code = kExitInstallFailed;
    RollBackInstallation();
  }
  if (run->watcher) run->watcher->RunEnded(run->outcome.succeeded);
  return 0;
}
