/*
 * Reads one registry value into a new heap buffer, or creates a key and writes one value. Both
 * accept a key path with one leading backslash.
 */
#include "system/registry_value.h"

#include <windows.h>

#include "base/memory.h"

static const char* SkipLeadingBackslash(const char* key_path) {
  return *key_path == '\\' ? key_path + 1 : key_path;
}

uint8_t* ReadRegistryValue(uint32_t root, const char* key_path, const char* value_name, uint32_t* type) {
  HKEY key;
  if (RegOpenKeyExA((HKEY)(UINT_PTR)root, SkipLeadingBackslash(key_path), 0, KEY_QUERY_VALUE, &key)) {
    return nullptr;
  }
  uint8_t* data = nullptr;
  DWORD value_type = 0;
  DWORD size = 0;
  // The first query only asks for the size. A value of 0 bytes ends here with null.
  if (RegQueryValueExA(key, value_name, nullptr, &value_type, nullptr, &size) == ERROR_SUCCESS && size) {
    // One spare zero byte keeps a string that was stored without its terminator terminated.
    data = (uint8_t*)AllocateZeroed(size + 1);
    // If the value grew since the first query, this fails and the result is null.
    if (data && RegQueryValueExA(key, value_name, nullptr, &value_type, data, &size) != ERROR_SUCCESS) {
      FreeMemory(data);
      data = nullptr;
    }
  }
  RegCloseKey(key);
  if (data && type) *type = value_type;
  return data;
}

uint32_t WriteRegistryValue(uint32_t root, const char* key_path, const char* value_name, uint32_t type,
                            const void* data, uint32_t size) {
  HKEY key;
  DWORD disposition;
  // Opens an existing key or creates a missing one with an empty class. Whether it was created
  // goes unused.
  LONG result = RegCreateKeyExA((HKEY)(UINT_PTR)root, SkipLeadingBackslash(key_path), 0, (LPSTR) "",
                                REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, &disposition);
  if (result != ERROR_SUCCESS) return (uint32_t)result;
  result = RegSetValueExA(key, value_name, 0, type, (const BYTE*)data, size);
  RegCloseKey(key);
  return (uint32_t)result;
}
