#include <windows.h>

#include "system/own_handles.h"
#include "system/restart.h"
#include "system/windows_version.h"

const DWORD kInstallationReason = 0x00040000 | 0x00000002;  // SHTDN_REASON_MAJOR_APPLICATION | _MINOR_INSTALLATION

// NT systems restart only for a process that holds the shutdown privilege and has it enabled.
static bool EnableShutdownPrivilege() {
  HANDLE token;
  if (!OpenProcessToken(OwnProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  bool enabled = LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
  if (enabled) {
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    // Success of the call alone does not say the privilege was granted (ERROR_NOT_ALL_ASSIGNED).
    enabled = GetLastError() == ERROR_SUCCESS;
  }
  CloseHandle(token);
  return enabled;
}

bool RestartComputer(bool forced) {
  if (IsNtPlatform() && !EnableShutdownPrivilege()) return false;
  if (ExitWindowsEx(EWX_REBOOT | (forced ? EWX_FORCE : 0), kInstallationReason)) return true;
  return (INT_PTR)ShellExecuteA(nullptr, nullptr, "shutdown.exe", "-r -t 00", nullptr, SW_SHOW) > 32;
}
