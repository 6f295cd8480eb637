#include "install/shortcut_phase.h"

#include "base/columns.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/path.h"
#include "base/text.h"
#include "install/file_phase.h"
#include "install/install_questions.h"
#include "install/install_state.h"
#include "install/shortcut_link.h"
#include "log/install_log.h"
#include "package/column_records.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/variables.h"
#include "system/com_objects.h"
#include "system/message_box.h"
#include "system/shared_count.h"
#include "system/worker_control.h"

// The system's values; the windows header would turn FindText into a common-dialog function.
const uint32_t kInvalidNameError = 123;  // ERROR_INVALID_NAME
const int32_t kShowNormal = 1;           // SW_SHOWNORMAL

enum ShortcutColumn { kLinkColumn, kTargetColumn, kArgumentsColumn, kWorkingFolderColumn, kIconFileColumn,
                      kIconIndexColumn, kShowCommandColumn, kHotKeyColumn, kSharedColumn };

// The kinds are read from the record as the package wrote it, before its names are replaced.
static bool IsShortcutChosen(const char* record) {
  uint8_t kinds = FindShortcutKinds(record);
  for (int kind = 0; kind < 3; ++kind) {
    if ((kinds & (1 << kind)) && !g_package.create_shortcuts[kind]) return false;
  }
  return true;
}

// New string: the record with folder macros, then variables, replaced.
static char* ExpandRecord(const char* record) {
  char* placed = ReplaceFolderMacros(record);
  char* expanded = placed ? ExpandVariables(placed) : nullptr;
  FreeMemory(placed);
  return expanded;
}

// Makes the folder the link goes into; false when the user chose to end the installation.
static bool CreateLinkFolder(WorkerWatcher* watcher, const char* link) {
  char* folder = ParentFolder(link);
  bool made = folder && CreateFolderPath(folder, QuestionOwner(watcher)) == 0;
  FreeMemory(folder);
  if (!made) g_install.no_errors = 0;
  return made;
}

// Creates and logs the link of the split record; false when the installation is to end.
static bool CreateLinkOfColumns(WorkerWatcher* watcher) {
  const char* link = GetColumn(kLinkColumn);
  // A relative path would land wherever the current folder is, and a path the log cannot name could not
  // be undone.
  if (!IsPlainPath(link, false)) {
    return AskToContinue(QuestionOwner(watcher), kErrorCannotCreateFile, link, SystemErrorText(kInvalidNameError));
  }
  bool existed = PathExists(link, nullptr);
  ShowItem(watcher, link);
  if (!CreateLinkFolder(watcher, link)) return false;

  char* working_folder = DuplicateText(GetColumn(kWorkingFolderColumn), 0);
  StripTrailingSeparator(working_folder);
  const char* folder = working_folder && *working_folder ? working_folder : GetVariable("%InstallPath%");
  bool created = working_folder &&
                 CreateShortcut(link, GetColumn(kTargetColumn), GetColumn(kArgumentsColumn), folder ? folder : "",
                                GetColumn(kIconFileColumn), GetColumnNumber(kIconIndexColumn),
                                GetColumnNumber(kShowCommandColumn, kShowNormal),
                                (uint32_t)GetColumnNumber(kHotKeyColumn));
  FreeMemory(working_folder);
  if (!created) return AskToContinue(QuestionOwner(watcher), kErrorCannotCreateShortcut, link, nullptr);
  if (GetColumnNumber(kSharedColumn)) {
    LogLine(g_log.rollback_log, kLogSharedFile, link, true, false);
    ChangeSharedCount(link, false);
  } else {
    // A link that was there before stays when the installation is undone; only the uninstaller
    // removes it.
    LogLine(g_log.rollback_log, kLogShortcut, link, !existed, false);
  }
  return true;
}

bool InstallShortcuts(WorkerWatcher* watcher) {
  const StringList& records = g_package.shortcuts;
  if (!records.Count()) return true;
  BeginComObjects();
  bool go_on = true;
  for (int i = 0; go_on && i < records.Count(); ++i) {
    if (IsWorkerCancelled()) {
      go_on = false;
      break;
    }
    const char* record = records.Get(i);
    if (!record || !IsShortcutChosen(record)) continue;
    char* expanded = ExpandRecord(record);
    if (!expanded) {
      go_on = AskToContinue(QuestionOwner(watcher), kErrorCannotCreateShortcut, record, nullptr);
      continue;
    }
    SplitColumns(expanded, false);
    FreeMemory(expanded);
    go_on = CreateLinkOfColumns(watcher);
  }
  EndComObjects();
  return go_on;
}
