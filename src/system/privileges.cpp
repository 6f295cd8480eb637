/*
 * Answers two questions about a token: whether its enabled groups include Administrators, and
 * whether it would be granted rights on a named file or registry key. The membership check reads
 * the token's group list into an allocated buffer and compares each enabled SID with a built-in
 * one. CheckAccess uses the advapi32 functions that LoadSecurityFunctions leaves in g_system;
 * without them it returns ERROR_INVALID_FUNCTION.
 */
#include "system/privileges.h"

#include <windows.h>

#include "base/memory.h"
#include "system/own_handles.h"
#include "system/system_facts.h"
#include "system/windows_version.h"

// BUILTIN\Administrators: the NT authority with the sub-authorities 32 and 544.
struct AdministratorsSid {
  BYTE revision;
  BYTE sub_authority_count;
  BYTE authority[6];
  DWORD sub_authorities[2];
};
// Laid out as a SID with two sub-authorities, so EqualSid can compare it directly.
static const AdministratorsSid kAdministrators = {1, 2, {0, 0, 0, 0, 0, 5}, {32, 544}};

static bool HasEnabledAdministrators(const TOKEN_GROUPS* groups) {
  for (DWORD i = 0; i < groups->GroupCount; ++i) {
    const SID_AND_ATTRIBUTES& group = groups->Groups[i];
    // A group that is present but not enabled, such as a deny-only group, does not count.
    if ((group.Attributes & SE_GROUP_ENABLED) && EqualSid(group.Sid, (PSID)&kAdministrators)) {
      return true;
    }
  }
  return false;
}

bool CheckTokenAdministrator(void* token, int32_t* is_administrator) {
  *is_administrator = 0;
  DWORD size = 0;
  TOKEN_GROUPS* groups = nullptr;
  // The first call only asks for the size and is expected to fail with ERROR_INSUFFICIENT_BUFFER;
  // any other outcome leaves groups null, and the check returns false.
  if (!GetTokenInformation((HANDLE)token, TokenGroups, nullptr, 0, &size) &&
      GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
    groups = (TOKEN_GROUPS*)AllocateZeroed(size);
  }
  bool read = groups && GetTokenInformation((HANDLE)token, TokenGroups, groups, size, &size);
  if (read) *is_administrator = HasEnabledAdministrators(groups);
  FreeMemory(groups);
  return read;
}

bool CheckAdministrator(int32_t* is_administrator) {
  *is_administrator = 0;
  HANDLE token;
  if (!OpenProcessToken(OwnProcess(), TOKEN_QUERY, &token)) return false;
  bool checked = CheckTokenAdministrator(token, is_administrator);
  CloseHandle(token);
  return checked;
}

typedef DWORD(WINAPI* GetNamedSecurityInfoFunction)(const char*, int, SECURITY_INFORMATION, PSID*, PSID*,
                                                    PACL*, PACL*, PSECURITY_DESCRIPTOR*);
typedef void(WINAPI* MapGenericMaskFunction)(DWORD*, const GENERIC_MAPPING*);
typedef BOOL(WINAPI* AccessCheckFunction)(PSECURITY_DESCRIPTOR, HANDLE, DWORD, const GENERIC_MAPPING*,
                                          PRIVILEGE_SET*, DWORD*, DWORD*, BOOL*);

// Generic read, write, execute and all rights of files and folders, then of registry keys.
static const GENERIC_MAPPING kFileMapping = {0x120089, 0x120116, 0x1200A0, 0x1F01FF};
static const GENERIC_MAPPING kKeyMapping = {0x20019, 0x20006, 0x20019, 0xF003F};

// No privilege is needed for the rights asked here; a generous buffer saves asking for its size.
struct PrivilegeSetBuffer {
  PRIVILEGE_SET set;
  LUID_AND_ATTRIBUTES more[15];
};

uint32_t CheckAccess(void* token, const char* object_name, int object_type, uint32_t desired_access,
                     uint32_t* granted) {
  *granted = 1;
  if (IsWindows95()) return 0;
  const SecurityFunctions& f = g_system.security;
  if (!f.get_named_security_info) return ERROR_INVALID_FUNCTION;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  DWORD error = ((GetNamedSecurityInfoFunction)f.get_named_security_info)(
      object_name, object_type, kParts, nullptr, nullptr, nullptr, nullptr, &descriptor);
  if (error) return error;
  // AccessCheck takes only specific rights, so the generic rights in desired_access are mapped to
  // the specific rights of the object's type first.
  const GENERIC_MAPPING* mapping = object_type == kRegistryKeyObject ? &kKeyMapping : &kFileMapping;
  DWORD access = desired_access;
  ((MapGenericMaskFunction)f.map_generic_mask)(&access, mapping);
  PrivilegeSetBuffer privileges;
  DWORD privileges_size = sizeof(privileges);
  DWORD granted_access = 0;
  BOOL status = FALSE;
  // The call's success only tells that the check ran; status tells whether the rights are granted.
  if (((AccessCheckFunction)f.access_check)(descriptor, (HANDLE)token, access, mapping, &privileges.set,
                                            &privileges_size, &granted_access, &status)) {
    *granted = status != FALSE;
  } else {
    error = GetLastError();
  }
  // The descriptor comes from GetNamedSecurityInfoA and is freed on both outcomes.
  LocalFree(descriptor);
  return error;
}
