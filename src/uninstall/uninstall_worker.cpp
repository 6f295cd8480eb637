#include "uninstall/uninstall_worker.h"

#include <windows.h>
#include <shlobj.h>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/root_names.h"
#include "base/text.h"
#include "install/install_state.h"
#include "log/log_guard.h"
#include "log/log_lines.h"
#include "system/dll_call.h"
#include "system/message_box.h"
#include "system/program_launch.h"
#include "system/registry_delete.h"
#include "system/shared_count.h"
#include "system/worker_control.h"
#include "system/worker_watcher.h"
#include "uninstall/folder_delete.h"
#include "uninstall/uninstall_state.h"

const DWORD kDeleteRetryMilliseconds = 2000;

static void RemoveLoggedFolder(const char* folder) {
  SetFileAttributesA(folder, FILE_ATTRIBUTE_NORMAL);
  if (IsFolderEmpty(folder, true)) {
    RemoveDirectoryA(folder);
  } else {
    g_uninstall.leftover_folders.Append(folder);
  }
}

// A file that the installation could not replace is not the installation's to delete.
static bool IsRebootTarget(const char* path) { return g_install.reboot_targets.FindNoCase(path) >= 0; }

// A file in use may be let go by its program within a moment; what stays goes at the next restart.
static void DeleteLoggedFile(const char* path) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  DWORD start = GetTickCount();
  while (GetTickCount() - start <= kDeleteRetryMilliseconds && PathExists(path, nullptr)) {
    if (!DeleteFileA(path)) Sleep(50);
  }
  // With a window, the user may ask for another round here before the file is left to the restart.
  if (PathExists(path, nullptr)) g_uninstall.pending_deletions.Append(path);
}

// With a window, the user is asked before a file that no program uses any more is deleted; a rollback
// only takes back the use that its own installation added, so it deletes the file without asking.
static void ReleaseSharedFile(const char* path) {
  if (!ChangeSharedCount(path, true)) DeleteLoggedFile(path);
}

static uint32_t LoggedRoot() { return kPredefinedKeyBit | (uint32_t)GetColumnNumber(0); }

// A missing value or key is no error: it is what the line asks for.
static void ReportRegistryError(void* window, uint32_t error, const char* caption, const char* format,
                                const char* value_name) {
  if (!error || error == ERROR_FILE_NOT_FOUND) return;
  char* key = ConcatenateTexts(RootName(LoggedRoot()), "\\", GetColumn(1));
  const char* reason = SystemErrorText(error);
  if (value_name) {
    ShowMessage(window, caption, format, value_name, key, reason, kIconError);
  } else {
    ShowMessage(window, caption, format, key, reason, kIconError);
  }
  FreeMemory(key);
}

static void DeleteLoggedValue(void* window) {
  const char* name = GetColumn(2);
  uint32_t error = DeleteRegistryValue(LoggedRoot(), GetColumn(1), name, false);
  ReportRegistryError(window, error, "Deleting Registry Value",
                      "Error deleting registry value '%s' in the key '%s'.\n%s", name);
}

static void DeleteLoggedKey(void* window) {
  uint32_t error = DeleteRegistryKey(LoggedRoot(), GetColumn(1), GetColumnNumber(2) != 0);
  ReportRegistryError(window, error, "Deleting Registry Key", "Error deleting registry key '%s'.\n%s", nullptr);
}

static void LaunchLoggedProgram() {
  LaunchProgram(GetColumn(0), GetColumn(1), GetColumn(2), GetColumnNumber(3, 1), 0, 0, nullptr,
                nullptr);
}

// Letter, one skipped character, then the fields.
static void UndoLogLine(const char* line, void* window) {
  char letter = line[0];
  if (!letter || !line[1]) return;
  SplitColumns(line + 2, false);
  // A log can be edited by anyone who can write to its folder: only lines that name what an
  // installation can have made are acted on.
  if (!MayUndoLogLine(letter)) return;
  const char* path = GetColumn(0);
  switch (letter) {
    case kLogFolder:
      RemoveLoggedFolder(path);
      break;
    case kLogFile:
    case kLogShortcut:
      if (!IsRebootTarget(path)) DeleteLoggedFile(path);
      break;
    case kLogRegistryValue:
      DeleteLoggedValue(window);
      break;
    case kLogUninstallProgram:
      LaunchLoggedProgram();
      break;
    case kLogRegistryKey:
      DeleteLoggedKey(window);
      break;
    case kLogUninstallDllCall:
      CallDllFunction(path, GetColumn(1), GetColumn(2), GetColumn(3), false, GetColumn(5), nullptr, nullptr);
      break;
    case kLogSharedFile:
      ReleaseSharedFile(path);
      break;
  }
}

bool UndoInstallLog(void* owner) {
  // No install folder may stay in use as this process's current folder.
  SetCurrentDirectoryA(g_process.temp_folder);
  g_uninstall.pending_deletions.Create(4);
  g_uninstall.leftover_folders.Create(4);
  char* end = nullptr;
  char* line = TakeLastLogLine(g_uninstall.log_body, &end);
  if (!line) return false;
  for (; line; line = TakeLastLogLine(g_uninstall.log_body, &end)) UndoLogLine(line, owner);
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return true;
}

// The uninstall page's progress, status texts, leftover view and questions come with the wizard; the
// walk above is where they join in.
unsigned long __stdcall UninstallWorker(void* parameter) {
  WorkerRun* run = (WorkerRun*)parameter;
  MakeWorkerQueue();
  bool undone = UndoInstallLog(QuestionOwner(run->watcher));
  bool cancelled = IsWorkerCancelled();
  if (undone && !cancelled) SetEvent(g_worker.uninstall_done_event);
  WorkerOutcome& outcome = run->outcome;
  outcome.succeeded = undone && !cancelled;
  outcome.no_errors = 1;
  outcome.files_in_use = g_uninstall.pending_deletions.Count() != 0;
  outcome.restart_needed = outcome.files_in_use;
  outcome.restart_offered = outcome.files_in_use;
  outcome.leftover_folders = &g_uninstall.leftover_folders;
  if (run->watcher) run->watcher->RunEnded(outcome.succeeded);
  return undone ? 0 : 1;
}
