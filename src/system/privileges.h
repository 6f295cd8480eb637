// Whether the user is an administrator, and whether the user's security context grants an access.
#pragma once

#include <stdint.h>

// Object types of the access check.
const int kFileObject = 1;  // a file or folder
const int kRegistryKeyObject = 4;

// Rights to a folder that the access check is asked about (FILE_ADD_FILE, FILE_ADD_SUBDIRECTORY).
const uint32_t kAddFileAccess = 0x2;
const uint32_t kAddSubfolderAccess = 0x4;

// Sets *is_administrator to 1 when the process token holds an enabled membership of the local
// Administrators group (a deny-only membership does not count), else 0. False when the token cannot be
// read; the flag is then 0.
bool CheckAdministrator(int32_t* is_administrator);

// The same question of any token opened for query.
bool CheckTokenAdministrator(void* token, int32_t* is_administrator);

// Checks `desired_access` (generic rights are mapped for the object type) to the named object for the
// token. Returns 0 when the check ran, *granted then non-zero when access is granted; otherwise a system
// error code, with *granted left at 1 (the check could not be made, so nothing was denied). Windows 95
// has no object security: the check reports access granted there.
uint32_t CheckAccess(void* token, const char* object_name, int object_type, uint32_t desired_access,
                     uint32_t* granted);
