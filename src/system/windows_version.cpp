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

typedef LONG(WINAPI* RtlGetVersionFunction)(OSVERSIONINFOW* info);

// From 8.1 on GetVersionEx reports no release above what the manifest names, and a compatibility
// setting lowers what it reports; ntdll's own query tells the release itself. NT 4 and the 95/98/ME
// family lack it and keep what GetVersionEx said.
static void QueryNtRelease(OSVERSIONINFOEXA* info) {
  if (info->dwPlatformId != VER_PLATFORM_WIN32_NT) return;
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  RtlGetVersionFunction get_version = ntdll ? (RtlGetVersionFunction)GetProcAddress(ntdll, "RtlGetVersion") : nullptr;
  OSVERSIONINFOW release;
  release.dwOSVersionInfoSize = sizeof(release);
  if (!get_version || get_version(&release) != 0) return;
  info->dwMajorVersion = release.dwMajorVersion;
  info->dwMinorVersion = release.dwMinorVersion;
}

int GetWindowsVersionCode() {
  OSVERSIONINFOEXA info = {};
  if (!QueryWindowsVersion(&info)) return 0;
  QueryNtRelease(&info);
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
