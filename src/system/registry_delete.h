// Deleting registry values and keys when an installation is undone. Roots are predefined keys
// (kPredefinedKeyBit | root number). Results are system error codes: 0 success, 2 not found.
#pragma once

#include <stdint.h>

// Deletes the value; with remove_empty_key also the key, when nothing is left in it.
uint32_t DeleteRegistryValue(uint32_t root, const char* key_path, const char* value_name,
                             bool remove_empty_key);

// Deletes the key. A key that still holds values or subkeys is deleted with all of them only when
// recursive is set; otherwise it stays and the result is 0.
uint32_t DeleteRegistryKey(uint32_t root, const char* key_path, bool recursive);
