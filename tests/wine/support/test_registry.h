// The registry as the Windows-side tests set it up and read it back, and the renames the system
// carries out at the next start.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Makes the key below root, with its missing parents, and gives it a string value `name` (nullptr: the
// default value). Fails the test when the key cannot be made.
void SetValue(const char* key_path, const char* name, HKEY root = HKEY_CURRENT_USER);
// The key below HKEY_CURRENT_USER.
bool KeyExists(const char* key_path);
bool ValueExists(HKEY root, const char* key_path, const std::string& name);

// The strings of PendingFileRenameOperations in order: source and target by turns, an empty target
// for a deletion. Empty when there are none.
std::vector<std::string> PendingOperations();
// Tests that read PendingOperations start from none, as the value collects across the tests of a prefix.
void ClearPendingOperations();
