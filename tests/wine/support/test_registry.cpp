/*
 * Creates and reads back test keys and values through the ANSI registry calls, and reads or clears
 * the Session Manager's PendingFileRenameOperations list. Every key that is opened is closed
 * before returning.
 */
#include "test_registry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

}  // namespace

void SetValue(const char* key_path, const char* name, HKEY root) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(root, key_path, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr), 0);
  // The data is one letter plus its terminating zero, so two bytes.
  RegSetValueExA(key, name, 0, REG_SZ, (const BYTE*)"x", 2);
  RegCloseKey(key);
}

bool KeyExists(const char* key_path) {
  HKEY key;
  // Any nonzero result, a missing key included, means false.
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key_path, 0, KEY_READ, &key)) return false;
  RegCloseKey(key);
  return true;
}

bool ValueExists(HKEY root, const char* key_path, const std::string& name) {
  HKEY key;
  if (RegOpenKeyExA(root, key_path, 0, KEY_QUERY_VALUE, &key)) return false;
  bool found = RegQueryValueExA(key, name.c_str(), nullptr, nullptr, nullptr, nullptr) == 0;
  RegCloseKey(key);
  return found;
}

std::vector<std::string> PendingOperations() {
  std::vector<std::string> items;
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key)) return items;
  char data[8192] = {};
  // Two bytes are held back so the list still ends in zeros when the value fills the buffer.
  DWORD size = sizeof(data) - 2;
  if (RegQueryValueExA(key, "PendingFileRenameOperations", nullptr, nullptr, (BYTE*)data, &size) == 0) {
    // Each string runs to its zero, and the walk steps one past it until size bytes are used.
    for (const char* item = data; item < data + size; item += strlen(item) + 1) items.push_back(item);
  }
  RegCloseKey(key);
  return items;
}

void ClearPendingOperations() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key)) return;
  RegDeleteValueA(key, "PendingFileRenameOperations");
  RegCloseKey(key);
}
