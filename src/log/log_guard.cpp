#include "log/log_guard.h"

#include "base/chars.h"
#include "base/columns.h"
#include "base/package_numbers.h"
#include "base/package_rules.h"
#include "package/package_state.h"

bool IsStandardFolder(const char* path) {
  const StringList& folders = g_package.folder_macro_paths;
  for (int i = 0; i < folders.Count(); ++i) {
    const char* folder = folders.Get(i);
    if (folder && TextEqualsNoCase(folder, path)) return true;
  }
  return false;
}

bool MayUndoLogLine(char letter) {
  const char* first = GetColumn(0);
  switch (letter) {
    case kLogFolder:
    case kLogFile:
    case kLogSharedFile:
    case kLogShortcut:
      return IsPlainPath(first, false) && !IsStandardFolder(first);
    case kLogRegistryValue:
    case kLogRegistryKey:
      return ((uint32_t)GetColumnNumber(0) & ~kPredefinedKeyBit) < kRootCount && IsKeyPath(GetColumn(1));
    // They name what they run, as the package wrote it; one without a program or library fails to start.
    case kLogUninstallProgram:
    case kLogUninstallDllCall:
      return true;
  }
  return false;
}
