#include "ui/destination_check.h"

#include "base/chars.h"
#include "base/memory.h"
#include "base/path.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/free_space.h"
#include "system/message_box.h"
#include "system/privileges.h"
#include "system/system_facts.h"

const uint32_t kAccessDeniedError = 5;  // ERROR_ACCESS_DENIED
const int kNoProblem = -1;

// The error entry that refuses an existing folder for typed_path, or kNoProblem.
static int CheckExistingFolder(const char* typed_path, const char* folder, uint32_t required_bytes) {
  // A \\server\share folder has no drive letter to ask about; a full share shows when files are written.
  const char root[] = {folder[0], ':', '\\', 0};
  if (folder[1] == ':' && GetFreeSpace(root) < required_bytes) return kErrorNotEnoughSpace;
  bool same = TextEqualsNoCase(typed_path, folder);
  uint32_t granted;
  CheckAccess(g_system.thread_token, folder, kFileObject, same ? kAddFileAccess : kAddSubfolderAccess,
              &granted);
  if (granted) return kNoProblem;
  return same ? kErrorFolderDenied : kErrorSubfolderDenied;
}

bool ConfirmDestination(void* frame, const char* typed_path, uint32_t required_bytes) {
  int table = kErrorTable;
  int entry;
  uint32_t error = 0;
  char* folder = nullptr;
  if (!IsValidFullPath(typed_path)) {
    table = kMessageTable;
    entry = kMessageInstallPathNotFull;
  } else if (!(folder = FindNearestExistingFolder(typed_path, &error))) {
    entry = error == kAccessDeniedError ? kErrorTargetDriveDenied : kErrorDriveMissing;
  } else {
    entry = CheckExistingFolder(typed_path, folder, required_bytes);
  }
  if (entry != kNoProblem) {
    const char* text = LookupString(table, entry);
    const char* argument = entry == kErrorSubfolderDenied ? folder : nullptr;
    // A package without the text still names what was refused.
    if (!text) {
      text = "%s";
      argument = typed_path;
    }
    ShowMessage(frame, g_package.setup_caption, text, argument, kIconError);
  }
  FreeMemory(folder);
  return entry == kNoProblem;
}
