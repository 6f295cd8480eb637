#include "install/rollback.h"

#include <windows.h>

#include "install/install_log.h"
#include "startup/setup_state.h"

void RollBackInstallation() {
  CloseRollbackLog();
  if (g_setup.rollback_log_path) DeleteFileA(g_setup.rollback_log_path);
}
