/*
 * Keeps per-file use counts as values of the SharedDLLs key under HKEY_LOCAL_MACHINE, each named
 * by a file path. ChangeSharedCount reads the count, steps it, and writes it back or deletes it.
 */
#include "system/shared_count.h"

#include <string.h>
#include <windows.h>

#include "base/memory.h"
#include "base/package_numbers.h"
#include "system/registry_delete.h"
#include "system/registry_value.h"

const char kSharedDllsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// The value's first four bytes; a missing value, or one of another type, counts from what it holds.
static uint32_t ReadSharedCount(const char* path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDllsKey, 0, KEY_QUERY_VALUE, &key)) return 0;
  uint32_t count = 0;
  DWORD size = sizeof(count);
  LONG result = RegQueryValueExA(key, path, nullptr, nullptr, (BYTE*)&count, &size);
  RegCloseKey(key);
  // A value longer than four bytes fails the small read. It is then read whole and its first four
  // bytes are taken.
  if (result == ERROR_MORE_DATA) {
    uint8_t* data = ReadRegistryValue(kLocalMachine, kSharedDllsKey, path, nullptr);
    count = 0;
    if (data) memcpy(&count, data, sizeof(count));
    FreeMemory(data);
  } else if (result != ERROR_SUCCESS) {
    count = 0;
  }
  return count;
}

uint32_t ChangeSharedCount(const char* path, bool release) {
  uint32_t count = ReadSharedCount(path);
  if (!release) {
    ++count;
  } else if (count) {
    --count;
  }
  // A count of 1 released becomes 0 and the value is deleted. A missing value that is added
  // becomes 1, written as a REG_DWORD.
  if (release && !count) {
    DeleteRegistryValue(kLocalMachine, kSharedDllsKey, path, false);
  } else {
    WriteRegistryValue(kLocalMachine, kSharedDllsKey, path, REG_DWORD, &count, sizeof(count));
  }
  return count;
}
