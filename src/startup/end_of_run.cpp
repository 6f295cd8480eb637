/*
 * Ends an installation by running the remaining page programs, showing the end messages and
 * restarting on request. Message texts come from the current language's tables. A missing entry
 * shows as empty text.
 */
#include "startup/end_of_run.h"

#include <windows.h>

#include "base/exit_codes.h"
#include "base/process_state.h"
#include "install/install_state.h"
#include "install/program_lists.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/message_box.h"
#include "system/restart.h"

void RunPageProgramLists(int first, int last) {
  for (int page = first; page <= last; ++page) {
    // Pages run in ascending order, each with its programs and then its DLL-call list as
    // RunProgramLists takes them.
    RunProgramLists(g_package.pages[page].programs, g_package.pages[page].dll_calls);
  }
}

static const char* MessageText(MessageEntry entry) {
  const char* text = LookupString(kMessageTable, entry);
  return text ? text : "";
}

void ShowCompletedWithErrors(void* owner, uint32_t style_base) {
  ShowMessage(owner, g_package.setup_caption, MessageText(kMessageCompletedWithErrors), nullptr,
              style_base | kIconWarning);
}

void AskToRestart(void* owner, uint32_t style_base) {
  // The files-in-use question is asked only when there are reboot targets queued.
  bool for_files = g_install.files_in_use && g_install.reboot_targets.Count() != 0;
  MessageEntry entry = for_files ? kMessageFilesInUseRestartQuestion : kMessageRestartQuestion;
  if (ShowMessage(owner, g_package.setup_caption, MessageText(entry), nullptr,
                  style_base | kBoxYesNo | kIconQuestion) == IDYES) {
    RestartOrReport(style_base);
  }
}

void RestartOrReport(uint32_t style_base) {
  // True means the restart is under way, so nothing is shown.
  if (RestartComputer(false)) return;
  const char* text = LookupString(kErrorTable, kErrorCannotRestart);
  ShowMessage(nullptr, g_package.setup_caption, text ? text : "", nullptr, style_base | kIconError);
}

void SetInstalledExitCode() {
  // The code reflects whether any step asked for a reboot.
  g_process.exit_code = g_install.reboot_required ? kExitRestartNeeded : kExitSuccess;
}
