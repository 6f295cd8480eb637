// Reading and writing one registry value. Roots are predefined keys (kPredefinedKeyBit | root number).
#pragma once

#include <stdint.h>

// A new zero-filled heap buffer with the value's data; null when the key or value is missing or the
// value is empty. *type receives the value type when type is not null.
uint8_t* ReadRegistryValue(uint32_t root, const char* key_path, const char* value_name, uint32_t* type);

// Creates the key (and its parents) when needed and sets the value. Returns the system error code, 0 on
// success. Does not write the install log.
uint32_t WriteRegistryValue(uint32_t root, const char* key_path, const char* value_name, uint32_t type,
                            const void* data, uint32_t size);
