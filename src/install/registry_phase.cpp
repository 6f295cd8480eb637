#include "install/registry_phase.h"
#include "install/install_questions.h"
#include "system/worker_control.h"

#include <windows.h>

#include "base/columns.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/package_numbers.h"
#include "base/path.h"
#include "base/root_names.h"
#include "base/text.h"
#include "install/registry_data.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "package/variables.h"
#include "system/message_box.h"

bool InstallEachRecord(const StringList& records, WorkerWatcher* watcher, bool (*install_record)(void* owner)) {
  for (int i = 0; i < records.Count(); ++i) {
    if (IsWorkerCancelled()) return false;
    char* text = ExpandVariables(records.Get(i));
    if (!text) continue;
    SplitColumns(text, false);
    FreeMemory(text);
    if (!install_record(QuestionOwner(watcher))) return false;
  }
  return true;
}

// The first field of a registry key line: the root number and its comma. Returns its length.
static int FormatRootField(char* field, uint32_t root) { return wsprintfA(field, "%u,", root & ~kPredefinedKeyBit); }

uint32_t CreateKeyPath(uint32_t root, const char* key_path, uint32_t access, void** key) {
  *key = nullptr;
  char root_field[16];
  int root_length = FormatRootField(root_field, root);
  // The fields of the key lines: the root, then the path, which the walk below cuts at each key.
  char* fields = ConcatenateTexts(root_field, key_path);
  if (!fields) return ERROR_NOT_ENOUGH_MEMORY;
  char* path = fields + root_length;
  StripTrailingSeparator(path);
  // The root itself is no key of the package's, and a path the log cannot name could not be undone.
  LONG error = ERROR_INVALID_NAME;
  bool usable = IsKeyPath(path);
  // Each key on the way is made and closed again; the last one is the caller's.
  for (char* c = path + 1; usable; ++c) {
    if (*c && *c != '\\') continue;
    char kept = *c;
    *c = '\0';
    HKEY opened;
    DWORD disposition = 0;
    error = RegCreateKeyExA((HKEY)(UINT_PTR)root, path, 0, (LPSTR) "", REG_OPTION_NON_VOLATILE,
                            kept ? KEY_QUERY_VALUE : access, nullptr, &opened, &disposition);
    bool created = disposition == REG_CREATED_NEW_KEY;
    if (!error && (created || !kept)) LogLine(g_log.rollback_log, kLogRegistryKey, fields, created, false);
    if (!kept) {
      if (!error) *key = opened;
      break;
    }
    if (!error) RegCloseKey(opened);
    *c = kept;
  }
  FreeMemory(fields);
  return (uint32_t)error;
}

void LogWholeKey(uint32_t root, const char* key_path, bool write) {
  char root_field[16];
  FormatRootField(root_field, root);
  // The last field has the uninstaller remove the key with its subkeys.
  char* fields = ConcatenateTexts(root_field, key_path, ",1");
  if (fields) LogLine(g_log.rollback_log, kLogRegistryKey, fields, write, false);
  FreeMemory(fields);
}

// Asks about the key (kErrorCannotCreateKey) or the value (kErrorCannotCreateValue) of the key shown as
// "HKxx\path". True when the user chose to continue.
static bool AskRegistryError(void* owner, ErrorEntry entry, uint32_t root, const char* key_path,
                             const char* value_name, uint32_t error) {
  char* shown_key = ConcatenateTexts(RootName(root), "\\", key_path);
  const char* shown = shown_key ? shown_key : key_path;
  const char* text = SystemErrorText(error);
  bool go_on = entry == kErrorCannotCreateKey ? AskToContinue(owner, entry, shown, text)
                                              : AskToContinue(owner, entry, value_name, shown, text);
  FreeMemory(shown_key);
  return go_on;
}

// Writes the value and logs it; only a value that is new here is removed by a rollback.
static uint32_t SetLoggedValue(HKEY key, const char* key_path, const char* value_name, uint32_t type) {
  uint32_t size = 0;
  uint8_t* data = BuildRegistryData(type, GetColumn(4), &size);
  if (!data) return ERROR_NOT_ENOUGH_MEMORY;
  bool existed = RegQueryValueExA(key, value_name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  uint32_t error = (uint32_t)RegSetValueExA(key, value_name, 0, type, data, size);
  FreeMemory(data);
  if (error) return error;
  char* line = ConcatenateTexts(GetColumn(0), ",", key_path, ",", value_name);
  if (line) LogLine(g_log.rollback_log, kLogRegistryValue, line, !existed, false);
  FreeMemory(line);
  return 0;
}

static bool InstallRegistryValue(void* owner) {
  uint32_t type = ReadRegistryType(GetColumn(3));
  if (!type) return true;
  uint32_t root = kPredefinedKeyBit | (uint32_t)GetColumnNumber(0);
  const char* key_path = GetColumn(1);
  if (*key_path == '\\') ++key_path;
  const char* value_name = GetColumn(2);
  ErrorEntry entry = kErrorCannotCreateValue;
  void* key;
  uint32_t error;
  // The uninstaller reads fields at commas, so a value name with one could not be undone.
  if (!IsLogField(value_name)) {
    error = ERROR_INVALID_NAME;
  } else if ((error = CreateKeyPath(root, key_path, KEY_QUERY_VALUE | KEY_SET_VALUE, &key))) {
    entry = kErrorCannotCreateKey;
  } else {
    error = SetLoggedValue((HKEY)key, key_path, value_name, type);
    RegCloseKey((HKEY)key);
  }
  return !error || AskRegistryError(owner, entry, root, key_path, value_name, error);
}

bool InstallRegistryValues(WorkerWatcher* watcher) {
  return InstallEachRecord(g_package.registry_values, watcher, InstallRegistryValue);
}
