// The registry phase of the installation, and what the INI and association phases share with it. Each
// phase logs what it creates so that a rollback or the uninstaller can undo it, and returns false for
// the failed outcome (a No answer or a cancel).
#pragma once

#include <stdint.h>

#include "base/string_list.h"
#include "system/worker_watcher.h"

bool InstallRegistryValues(WorkerWatcher* watcher);

// Calls install_record for every record of the list with its variables expanded and its columns split
// (GetColumn), after the cancel check. False as soon as a cancel or install_record says to stop.
bool InstallEachRecord(const StringList& records, WorkerWatcher* watcher, bool (*install_record)(void* owner));

// Creates every missing key of the path under root (a predefined key) and logs the ones it created as
// kLogRegistryKey lines; the full path is always logged, for the uninstaller. *key receives the full key,
// opened with access, when the result is 0; otherwise the result is the system error code. A path that
// names the root itself or cannot be logged is refused.
uint32_t CreateKeyPath(uint32_t root, const char* key_path, uint32_t access, void** key);

// Logs the key under root (a predefined key) for removal with all its subkeys and values: by the
// uninstaller always, by a rollback only when write is set.
void LogWholeKey(uint32_t root, const char* key_path, bool write);
