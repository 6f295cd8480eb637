#include <windows.h>

#include "base/columns.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/package_rules.h"
#include "base/text.h"
#include "install/file_phase.h"
#include "install/ini_phase.h"
#include "install/install_questions.h"
#include "install/registry_phase.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "system/message_box.h"

const int kProfileValueLimit = 32767;

static const char* ColumnOrNone(int index) {
  const char* text = GetColumn(index);
  return *text ? text : nullptr;
}

// Logs the file when this installation creates it; a bare file name lives in the Windows folder. False
// for the failed outcome; *skip when the user chose to go on without this entry.
static bool PrepareIniFile(void* owner, const char* file, bool* skip) {
  bool has_folder = FindChar(file, '\\', -1, true) != nullptr;
  char windows[MAX_PATH] = "";
  if (!has_folder) GetWindowsDirectoryA(windows, MAX_PATH);
  char* path = has_folder ? DuplicateText(file, 0) : JoinPath(windows, file);
  bool go_on = path != nullptr;
  // A relative path would be written against whatever folder is current, and the uninstaller would look
  // for it somewhere else; a path the log cannot name could not be undone.
  if (path && !IsPlainPath(path, false)) {
    *skip = true;
    go_on = AskToContinue(owner, kErrorCannotCreateFile, path, SystemErrorText(ERROR_BAD_PATHNAME));
  } else if (path && !PathExists(path, nullptr)) {
    char* folder = has_folder ? ParentFolder(path) : nullptr;
    go_on = !folder || CreateFolderPath(folder, owner) == 0;
    FreeMemory(folder);
    if (go_on) LogLine(g_log.rollback_log, kLogFile, path, true, false);
  }
  FreeMemory(path);
  return go_on;
}

static bool InstallIniEntry(void* owner) {
  const char* file = GetColumn(0);
  bool skip = false;
  if (!PrepareIniFile(owner, file, &skip)) return false;
  if (skip) return true;
  const char* section = GetColumn(1);
  const char* key = ColumnOrNone(2);
  const char* value = ColumnOrNone(3);
  const char* mode = GetColumn(4);
  char* appended = nullptr;
  if (*mode && *mode != '0') {
    char* current = (char*)AllocateZeroed(kProfileValueLimit + 1);
    if (current) GetPrivateProfileStringA(section, key, "", current, kProfileValueLimit + 1, file);
    appended = ConcatenateTexts(current, value);
    FreeMemory(current);
    if (appended) value = appended;
  }
  // A missing value deletes the key, a missing key the whole section: the system's own rules.
  WritePrivateProfileStringA(section, key, value, file);
  FreeMemory(appended);
  return true;
}

bool InstallIniEntries(WorkerWatcher* watcher) {
  return InstallEachRecord(g_package.ini_entries, watcher, InstallIniEntry);
}
