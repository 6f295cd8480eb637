/*
 * Tells an install log by its first bytes alone, compared with the banner.
 */
#include <windows.h>

#include "base/chars.h"
#include "log/log_path.h"

bool IsInstallLog(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // Zeroed, one byte longer than the banner, so a short read still ends the text.
  char head[sizeof(kLogBanner)] = {};
  DWORD read = 0;
  ReadFile(file, head, sizeof(kLogBanner) - 1, &read, nullptr);
  CloseHandle(file);
  return TextEqualsNoCase(head, kLogBanner);
}
