#include "run_setup.h"

#include <windows.h>

#include "package/memory.h"
#include "package/package_reader.h"
#include "startup/command_line.h"
#include "startup/init_steps.h"
#include "startup/setup_state.h"
#include "uninstall/log_path.h"

static void RunUninstallMode() {
  CloseHandle(g_setup.own_file);
  g_setup.own_file = INVALID_HANDLE_VALUE;
  g_setup.uninstall_mode = 1;
}

static void RunInstallMode() {
  g_setup.silent = IsSilentRequest();
  if (!LoadSettingsBlock()) return;
}

void RunSetup() {
  if (!InitStep(0)) return;
  InitStep(2);
  if (!InitStep(5) || !InitStep(3) || !InitStep(4) || !InitStep(6)) return;
  InitStep(7);

  char* log_path = GetLogPath();
  bool uninstall = log_path && IsInstallLog(log_path);
  FreeMemory(log_path);
  if (uninstall) {
    RunUninstallMode();
  } else {
    RunInstallMode();
  }
}
