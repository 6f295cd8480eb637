#include <windows.h>
#include <shlobj.h>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/text.h"
#include "install/association_phase.h"
#include "install/install_questions.h"
#include "install/install_state.h"
#include "install/registry_phase.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "system/registry_value.h"

// Sets one text value of the key (sub appended to it) under HKEY_CLASSES_ROOT, creating the key.
static bool WriteClassText(const char* key, const char* sub, const char* name, uint32_t type, const char* text) {
  char* path = ConcatenateTexts(key, sub);
  bool written = path && !WriteRegistryValue(kClassesRoot, path, name, type, text, (uint32_t)TextLength(text) + 1);
  FreeMemory(path);
  return written;
}

static bool ClassKeyExists(const char* key) {
  HKEY opened;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key, 0, KEY_QUERY_VALUE, &opened)) return false;
  RegCloseKey(opened);
  return true;
}

// The key is removed with its subkeys by the uninstaller, and by a rollback only when this installation
// made it: a failed installation must not take away an extension such as .txt that was there before.
static void LogClassKey(const char* key, bool existed) { LogWholeKey(kClassesRoot, key, !existed); }

// An empty name or one with a leading backslash would name HKEY_CLASSES_ROOT itself, which the
// uninstaller would then remove.
static bool IsOwnClassKey(const char* key) { return IsKeyPath(key); }

bool CreateAssociation(const char* extension, const char* prog_id, const char* content_type,
                       const char* description, const char* info_tip, const char* command,
                       const char* icon_file, int32_t icon_index) {
  if (!IsOwnClassKey(extension) || !IsOwnClassKey(prog_id)) return false;
  bool extension_existed = ClassKeyExists(extension);
  bool prog_id_existed = ClassKeyExists(prog_id);
  if (!WriteClassText(extension, nullptr, nullptr, REG_SZ, prog_id)) return false;
  LogClassKey(extension, extension_existed);
  if (!WriteClassText(extension, nullptr, "Content Type", REG_SZ, content_type)) return false;
  if (*description && !WriteClassText(prog_id, nullptr, nullptr, REG_SZ, description)) return false;
  if (*info_tip && !WriteClassText(prog_id, nullptr, "InfoTip", REG_EXPAND_SZ, info_tip)) return false;
  if (*command && !WriteClassText(prog_id, "\\shell\\open\\command", nullptr, REG_SZ, command)) return false;
  if (*icon_file) {
    char index[16];
    wsprintfA(index, ",%i", icon_index);
    char* icon = ConcatenateTexts(icon_file, index);
    bool written = icon && WriteClassText(prog_id, "\\DefaultIcon", nullptr, REG_SZ, icon);
    FreeMemory(icon);
    if (!written) return false;
  }
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  LogClassKey(prog_id, prog_id_existed);
  return true;
}

static bool InstallAssociation(void* owner) {
  if (CreateAssociation(GetColumn(0), GetColumn(1), GetColumn(2), GetColumn(3), GetColumn(4), GetColumn(5),
                        GetColumn(6), GetColumnNumber(7))) {
    return true;
  }
  // This question alone leaves the no-errors flag as it was.
  uint8_t no_errors = g_install.no_errors;
  bool go_on = AskToContinue(owner, kErrorCannotCreateAssociation, GetColumn(0), nullptr);
  g_install.no_errors = no_errors;
  return go_on;
}

bool InstallAssociations(WorkerWatcher* watcher) {
  return InstallEachRecord(g_package.associations, watcher, InstallAssociation);
}
