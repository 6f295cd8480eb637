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

// A file that the installation could not replace is not the installation's to delete; the uninstaller
// that waits for a silent run is its script's.
static bool IsLeftAlone(const char* path) {
  const char* waiting = g_uninstall.waiting_uninstaller;
  if (waiting && TextEqualsNoCase(path, waiting)) return g_uninstall.script_deletes_waiting = 1;
  return g_install.reboot_targets.FindNoCase(path) >= 0;
}

// A file in use may be let go by its program within a moment; with a page, the user may ask for
// another round before the file is left to the restart.
static void DeleteLoggedFile(const char* path, WorkerWatcher* asking) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  bool exists;
  do {
    DWORD start = GetTickCount();
    while ((exists = PathExists(path, nullptr)) && GetTickCount() - start <= kDeleteRetryMilliseconds) {
      if (!DeleteFileA(path)) Sleep(50);
    }
  } while (exists && asking &&
           ShowMessage(QuestionOwner(asking), "Deleting File",
                       "The file %s \nis currently in use by another application.\nWould you like to try "
                       "deleting the file again, rather than \ninitiating a reboot at the end of the "
                       "uninstallation process?",
                       path, kBoxYesNo | kIconWarning) == IDYES);
  if (exists) g_uninstall.pending_deletions.Append(path);
}

// Whether the user lets a shared file that no program uses any more go. Nobody is asked in a silent
// run: the file stays, which harms nothing.
static bool MayDeleteSharedFile(const char* path, WorkerWatcher* watcher) {
  if (g_uninstall.shared_yes_to_all) return true;
  const char* name = FileNamePart(path);
  char folder[1024];
  lstrcpynA(folder, path, name - path < 1024 ? (int)(name - path) : 1024);
  char question[1100];
  wsprintfA(question,
            "The system indicates that the following shared file is no longer used by any programs. If "
            "any programs are still using this file and it is removed, those programs may not function. "
            "Are you sure you want to remove the shared file? \n\nFile name: %s\nLocated in: %s\n\nLeaving "
            "this file will not harm your system. If you are not sure what to do, it is suggested that you "
            "choose to not to remove this shared component.",
            name, folder);
  int answer = watcher ? watcher->AskSharedFile("Shared File Detected", question) : kSharedFileNo;
  if (answer == kSharedFileYesToAll &&
      ShowMessage(QuestionOwner(watcher), "Confirm Operation",
                  "You have chosen to remove all shared components which the system indicates \nare no "
                  "longer being used. This may cause some programs not to function if they \nstill require "
                  "any of this files. Are you sure you want to proceed?",
                  nullptr, kBoxYesNo | kIconQuestion) == IDYES) {
    g_uninstall.shared_yes_to_all = 1;
  }
  return answer == kSharedFileYes || answer == kSharedFileYesToAll;
}

// A rollback only takes back the use that its own installation added, so it deletes the file without
// asking. True when the file is to go (the path is then shown).
static bool ReleaseSharedFile(const char* path, WorkerWatcher* watcher, bool rollback) {
  if (ChangeSharedCount(path, true)) return false;
  if (!rollback && !MayDeleteSharedFile(path, watcher)) return false;
  DeleteLoggedFile(path, nullptr);
  return true;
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

// What the page says while a line of each letter, kLogFolder to kLogShortcut, is undone.
static const char* const kStatusTexts[] = {
    "Deleting files...",        "Deleting files...",         "Deleting registry entries...",
    "Launching programs...",    "Deleting registry keys...", "Calling dll functions...",
    "Deleting shared files...", "Deleting Start Menu shortcuts...",
};

// Letter, one skipped character, then the fields. Returns the path to show, or null.
static const char* UndoLogLine(const char* line, WorkerWatcher* watcher, bool rollback) {
  char letter = line[0];
  if (!letter || !line[1]) return nullptr;
  SplitColumns(line + 2, false);
  // A log can be edited by anyone who can write to its folder: only lines that name what an
  // installation can have made are acted on.
  if (!MayUndoLogLine(letter)) return nullptr;
  const char* path = GetColumn(0);
  void* owner = QuestionOwner(watcher);
  switch (letter) {
    case kLogFolder:
      RemoveLoggedFolder(path);
      return path;
    case kLogFile:
    case kLogShortcut:
      if (!IsLeftAlone(path)) DeleteLoggedFile(path, watcher);
      return path;
    case kLogRegistryValue:
      DeleteLoggedValue(owner);
      break;
    case kLogUninstallProgram:
      LaunchLoggedProgram();
      break;
    case kLogRegistryKey:
      DeleteLoggedKey(owner);
      break;
    case kLogUninstallDllCall:
      CallDllFunction(path, GetColumn(1), GetColumn(2), GetColumn(3), false, GetColumn(5), nullptr, nullptr);
      break;
    case kLogSharedFile:
      return ReleaseSharedFile(path, watcher, rollback) ? path : nullptr;
  }
  return nullptr;
}

static int CountLogLines(const char* body) {
  int count = 0;
  for (; *body; ++body) count += *body == '\n';
  return count;
}

// Between lines, the page's watcher sees the progress and may cancel; the pause makes a short log still
// take about a second, so that the page can be read. False when cancelled.
static bool PaceLine(WorkerWatcher* watcher, uint32_t done, int count) {
  if (!watcher) return true;
  if (IsWorkerCancelled()) return false;
  watcher->ShowProgress(done * 100 / count);
  Sleep(1000 / count);
  return true;
}

bool UndoInstallLog(WorkerWatcher* watcher, bool rollback) {
  // No install folder may stay in use as this process's current folder.
  SetCurrentDirectoryA(g_process.temp_folder);
  g_uninstall.pending_deletions.Create(4);
  g_uninstall.leftover_folders.Create(4);
  int count = CountLogLines(g_uninstall.log_body);
  char* end = nullptr;
  char* line = TakeLastLogLine(g_uninstall.log_body, &end);
  if (!line) return false;
  for (uint32_t done = 1; line; line = TakeLastLogLine(g_uninstall.log_body, &end), ++done) {
    if (!PaceLine(watcher, done, count)) return false;
    const char* shown = UndoLogLine(line, watcher, rollback);
    // A line of another letter keeps the text of the line before.
    unsigned index = (unsigned)(line[0] - kLogFolder);
    if (index <= kLogShortcut - kLogFolder) ShowPhase(watcher, kStatusTexts[index]);
    ShowItem(watcher, shown);
  }
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return !watcher || !IsWorkerCancelled();
}

unsigned long __stdcall UninstallWorker(void* parameter) {
  WorkerRun* run = (WorkerRun*)parameter;
  MakeWorkerQueue();
  bool undone = UndoInstallLog(run->watcher, false);
  if (undone) SetEvent(g_worker.uninstall_done_event);
  WorkerOutcome& outcome = run->outcome;
  outcome.succeeded = undone;
  outcome.no_errors = 1;
  outcome.files_in_use = g_uninstall.pending_deletions.Count() != 0;
  outcome.restart_needed = outcome.files_in_use;
  outcome.restart_offered = outcome.files_in_use;
  outcome.leftover_folders = &g_uninstall.leftover_folders;
  if (run->watcher) run->watcher->RunEnded(outcome.succeeded);
  // Not undone and not cancelled: the body held no line.
  return !undone && !g_worker.cancelled;
}
