#include "system/windows_version.h"

#include <windows.h>

#include "system/version_codes.h"

// The extended record first; the systems that predate it only fill the basic one.
static bool QueryWindowsVersion(OSVERSIONINFOEXA* info) {
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  if (GetVersionExA((OSVERSIONINFOA*)info)) return true;
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  return GetVersionExA((OSVERSIONINFOA*)info) != FALSE;
}

int GetWindowsVersionCode() {
  OSVERSIONINFOEXA info = {};
  if (!QueryWindowsVersion(&info)) return 0;
  return ClassifyWindowsVersion(info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion,
                                info.szCSDVersion);
}

bool IsNtPlatform() {
  static bool nt_platform;
  OSVERSIONINFOEXA info = {};
  if (QueryWindowsVersion(&info)) nt_platform = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
  return nt_platform;
}

bool IsWindows95() {
  int code = GetWindowsVersionCode();
  return code == 1 || code == 2;  // 4.0 of the 95/98/ME family, with or without its OSR2 update
}
