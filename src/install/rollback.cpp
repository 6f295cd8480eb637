#include "install/rollback.h"

#include <windows.h>

#include "install/install_log.h"
#include "install/restart_replace.h"
#include "startup/setup_state.h"
#include "uninstall/start_uninstall.h"

void RollBackInstallation() {
  CloseRollbackLog();
  StartUninstall(true);
  // A log that could not be read is still this installation's temporary file.
  if (g_setup.rollback_log_path) DeleteFileA(g_setup.rollback_log_path);
  for (int i = 0; i < g_setup.pending_deletions.Count(); ++i) {
    ReplaceAtRestart(g_setup.pending_deletions.Get(i), nullptr);
  }
}
