#include "run_setup.h"

#include <windows.h>

#include "install/message_box.h"
#include "package/memory.h"
#include "package/package_reader.h"
#include "package/string_tables.h"
#include "startup/command_line.h"
#include "startup/init_steps.h"
#include "startup/program_launch.h"
#include "startup/requirements_gate.h"
#include "startup/setup_state.h"
#include "uninstall/log_path.h"

static void RunUninstallMode() {
  CloseHandle(g_setup.own_file);
  g_setup.own_file = INVALID_HANDLE_VALUE;
  g_setup.uninstall_mode = 1;
}

// Tells the user which demand of the package this machine does not meet.
static void ShowRequirementFailure(int failure) {
  int entry = failure == kAdministratorMissing ? 11 : failure == kNtPlatformMissing ? 12 : 13;
  const char* release = entry == 13 ? g_setup.missing_release : nullptr;
  const char* text = LookupString(kMessageTable, entry);
  // A package without the message still names what is missing rather than showing nothing.
  if (!text) text = release ? "%s" : "";
  ShowMessage(nullptr, g_setup.setup_caption, text, release, kIconWarning);
}

static void RunInstallMode() {
  g_setup.silent = IsSilentRequest();
  if (!LoadSettingsBlock()) return;
  int failure = CheckRequirements();
  if (failure) {
    ShowRequirementFailure(failure);
    return;
  }
  RunProgramLists(g_setup.before_install_programs, g_setup.before_install_dll_calls);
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
