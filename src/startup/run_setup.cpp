/*
 * Drives the whole run. RunSetup takes the start-up steps in order, answers a bad or help switch
 * with the switch list, then chooses the uninstall path when the log path names an install log and
 * the install path otherwise. The install path loads the settings, applies the /D folder, checks
 * the requirements, runs the before-install lists and hands over to the silent run or the wizard.
 * exit_code is set before each stage, so any early return leaves a code that matches how far the
 * run got.
 */
#include "startup/run_setup.h"

#include <windows.h>

#include "base/exit_codes.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "install/install_state.h"
#include "install/program_lists.h"
#include "log/log_path.h"
#include "package/package_reader.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "startup/command_line.h"
#include "startup/init_steps.h"
#include "startup/end_of_run.h"
#include "startup/requirements_gate.h"
#include "startup/run_uninstall.h"
#include "startup/run_wizard.h"
#include "system/message_box.h"
#include "system/worker_control.h"
#include "system/worker_watcher.h"
#include "uninstall/rollback.h"

// For "/?" and for a switch the program does not know.
static void ShowSwitches() {
  const char kSwitches[] =
      "Switches:\n/S or /VERYSILENT\tno window and no question\n/SILENT\tno wizard\n"
      "/LOG=file\tan account of the run, for support\n"
      "/D=folder\tthe install folder (the last switch; blanks allowed)";
  // A bad switch ends the run as a command-line error with the error icon; "/?" alone counts as
  // success and gets a plain OK box.
  g_process.exit_code = g_process.bad_switch ? kExitBadCommandLine : kExitSuccess;
  ShowMessage(nullptr, kStartupCaption, kSwitches, nullptr, g_process.bad_switch ? kIconError : kBoxOk);
}

// Tells the user which demand of the package this machine does not meet.
static void ShowRequirementFailure(int failure) {
  // Only the administrator and NT-platform failures have messages of their own; the four "too old"
  // codes share one message, which takes the release name from g_missing_release as its argument.
  MessageEntry entry = failure == kAdministratorMissing ? kMessageAdministratorNeeded
                       : failure == kNtPlatformMissing  ? kMessageWindowsNtNeeded
                                                        : kMessageReleaseMissing;
  const char* release = entry == kMessageReleaseMissing ? g_missing_release : nullptr;
  const char* text = LookupString(kMessageTable, entry);
  // A package without the message still names what is missing rather than showing nothing.
  if (!text) text = release ? "%s" : "";
  ShowMessage(nullptr, g_package.setup_caption, text, release, kIconWarning);
}

static void RunSilentInstall() {
  // No wizard window exists here, so the messages below belong to the desktop and are made
  // system-modal.
  HWND owner = GetDesktopWindow();
  // The pages up to Ready and from Installing to Finish are never shown, so their program lists
  // run here, before and after the worker.
  RunPageProgramLists(kLanguagePage, kReadyPage);
  WorkerRun run = {};
  if (StartWorker(InstallWithRollback, &run)) WaitForWorker();
  RunPageProgramLists(kInstallingPage, kFinishPage);
  // Without the install-done event the worker did not finish, and exit_code stays at the cancelled
  // value set in RunInstallMode.
  if (!IsEventSet(g_worker.install_done_event)) return;
  SetInstalledExitCode();
  if (!run.outcome.no_errors) ShowCompletedWithErrors(owner, kSystemModal);
  if (g_install.restart_now) AskToRestart(owner, kSystemModal);
}

static void RunInstallMode() {
  g_process.silent = IsSilentRequest();
  // A settings block that does not load leaves exit_code at kExitSetupDamaged from RunSetup.
  if (!LoadSettingsBlock()) return;
  if (g_process.install_path_switch) SetVariable("%InstallPath%", g_process.install_path_switch);
  int failure = CheckRequirements();
  if (failure) {
    g_process.exit_code = kExitRequirementsNotMet;
    ShowRequirementFailure(failure);
    return;
  }
  // Until the installation reaches its end, or the worker reports its failure.
  g_process.exit_code = kExitCancelled;
  RunProgramLists(g_package.before_install_programs, g_package.before_install_dll_calls);
  g_install.reboot_required = (g_package.install_flags & kRestartAfterInstallFlag) != 0;
  // restart_now starts as a copy of reboot_required, so a package flagged for a restart after
  // install asks for one at the end.
  g_install.restart_now = g_install.reboot_required;
  if (g_process.silent) {
    RunSilentInstall();
  } else {
    RunWizardInstall();
  }
}

void RunSetup() {
  g_process.exit_code = kExitSetupDamaged;  // until the program has read itself
  // The language-names step is the only one whose failure does not end the run.
  if (!InitStep(kProcessStep)) return;
  InitStep(kLanguageNamesStep);
  // Any failure among these ends the run with the damaged-setup exit code.
  if (!InitStep(kTempFolderStep) || !InitStep(kModulePathStep) || !InitStep(kModuleFolderStep) ||
      !InitStep(kOwnFileStep)) {
    return;
  }
  InitStep(kCommandLineStep);
  if (g_process.bad_switch || g_process.usage_switch) {
    ShowSwitches();
    return;
  }

  // A missing log path or a file that is not an install log both lead to the install path.
  char* log_path = GetLogPath();
  bool uninstall = log_path && IsInstallLog(log_path);
  FreeMemory(log_path);
  if (uninstall) {
    RunUninstallMode();
  } else {
    RunInstallMode();
  }
}
