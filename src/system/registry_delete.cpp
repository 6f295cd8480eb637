/*
 * Deletes registry values and keys under a predefined root. DeleteRegistryValue removes the value
 * and, when asked, deletes the key once it holds no value or subkey. DeleteRegistryKey hands the
 * work to DeleteKeyUnder, which deletes subkeys depth first before the key itself.
 */
#include "system/registry_delete.h"

#include <windows.h>

#include "base/memory.h"

static HKEY RootKey(uint32_t root) { return (HKEY)(UINT_PTR)root; }

static LONG CountKeyContent(HKEY key, DWORD* subkeys, DWORD* longest_subkey, DWORD* values) {
  return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, subkeys, longest_subkey, nullptr, values,
                          nullptr, nullptr, nullptr, nullptr);
}

uint32_t DeleteRegistryValue(uint32_t root, const char* key_path, const char* value_name,
                             bool remove_empty_key) {
  // Only one leading backslash is skipped here, while DeleteKeyUnder skips any number of them.
  if (*key_path == '\\') ++key_path;
  HKEY key;
  LONG result = RegOpenKeyExA(RootKey(root), key_path, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | DELETE, &key);
  if (result != ERROR_SUCCESS) return (uint32_t)result;
  result = RegDeleteValueA(key, value_name);
  if (remove_empty_key) {
    DWORD subkeys = 0, values = 0;
    result = CountKeyContent(key, &subkeys, nullptr, &values);
    if (result == ERROR_SUCCESS && !subkeys && !values) {
      RegCloseKey(key);
      // The handle is closed first, then the key is deleted by its path from the root.
      return (uint32_t)RegDeleteKeyA(RootKey(root), key_path);
    }
  }
  RegCloseKey(key);
  return (uint32_t)result;
}

static LONG DeleteKeyUnder(HKEY parent, const char* key_path, bool recursive) {
  while (*key_path == '\\') ++key_path;
  HKEY key;
  LONG result = RegOpenKeyExA(parent, key_path, 0, KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | DELETE, &key);
  if (result != ERROR_SUCCESS) return result;
  DWORD subkeys = 0, longest = 0, values = 0;
  result = CountKeyContent(key, &subkeys, &longest, &values);
  if (result != ERROR_SUCCESS || ((subkeys || values) && !recursive)) {
    RegCloseKey(key);
    return result;
  }
  // Room for the longest subkey name plus its terminator, reused for every enumeration.
  char* name = (char*)AllocateZeroed(longest + 1);
  // Always the first subkey left: the one before it has just been deleted.
  for (DWORD i = 0; name && i < subkeys; ++i) {
    DWORD size = longest + 1;
    if (RegEnumKeyExA(key, 0, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    DeleteKeyUnder(key, name, true);
  }
  FreeMemory(name);
  RegCloseKey(key);
  // A subkey that could not be deleted makes this call fail too, since RegDeleteKeyA does not
  // delete a key that still has subkeys.
  return RegDeleteKeyA(parent, key_path);
}

uint32_t DeleteRegistryKey(uint32_t root, const char* key_path, bool recursive) {
  return (uint32_t)DeleteKeyUnder(RootKey(root), key_path, recursive);
}
