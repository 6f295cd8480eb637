#include "run_setup.h"

#include <windows.h>

#include "install/install_worker.h"
#include "install/message_box.h"
#include "package/memory.h"
#include "package/package_reader.h"
#include "package/settings_loader.h"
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

static void RunPageProgramLists(int first, int last) {
  for (int page = first; page <= last; ++page) {
    RunProgramLists(g_setup.pages[page].programs, g_setup.pages[page].dll_calls);
  }
}

static void RestartOrReport(uint32_t style_base) {
  if (RestartComputer(false)) return;
  const char* text = LookupString(kErrorTable, 29);
  ShowMessage(nullptr, g_setup.setup_caption, text ? text : "", nullptr, style_base | kIconError);
}

static void RunSilentInstall() {
  HWND owner = GetDesktopWindow();
  RunPageProgramLists(0, 9);
  DWORD thread_id = 0;
  HANDLE thread = CreateThread(nullptr, 0, RunInstallWorker, nullptr, 0, &thread_id);
  g_setup.worker_thread = thread;
  g_setup.worker_thread_id = thread_id;
  if (thread) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    g_setup.worker_thread = nullptr;
  }
  RunPageProgramLists(10, 11);
  if (WaitForSingleObject(g_setup.install_done_event, 0) != WAIT_OBJECT_0) return;
  if (!g_setup.no_errors) {
    ShowMessage(owner, g_setup.setup_caption, LookupString(kMessageTable, 9), nullptr,
                kSystemModal | kIconWarning);
  }
  if (!g_setup.restart_now) return;
  bool in_use = g_setup.files_in_use && g_setup.reboot_targets.Count();
  const char* question = LookupString(kMessageTable, in_use ? 5 : 1);
  if (ShowMessage(owner, g_setup.setup_caption, question, nullptr, kSystemModal | kBoxYesNo | kIconQuestion) ==
      IDYES) {
    RestartOrReport(kSystemModal);
  }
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
  g_setup.reboot_required = (g_setup.install_flags & kRestartAfterInstallFlag) != 0;
  g_setup.restart_now = g_setup.reboot_required;
  if (g_setup.silent) RunSilentInstall();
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
