// The phases after the shortcuts: registry values, INI entries and file associations. Each logs what it
// creates so that a rollback or the uninstaller can undo it, and returns false for the failed outcome
// (a No answer or a cancel).
#pragma once

#include <stdint.h>

#include "install/install_worker.h"
#include "package/string_list.h"

bool InstallRegistryValues(const InstallPage& page);
bool InstallIniEntries(const InstallPage& page);
bool InstallAssociations(const InstallPage& page);

// Calls install_record for every record of the list with its variables expanded and its columns split
// (GetColumn), after the cancel check. False as soon as a cancel or install_record says to stop.
bool InstallEachRecord(const StringList& records, const InstallPage& page, bool (*install_record)(void* owner));

// Creates every missing key of the path under root (a predefined key) and logs the ones it created as
// "e" lines; the full path is always logged, for the uninstaller. *key receives the full key, opened with
// access, when the result is 0; otherwise the result is the system error code. A path that names the
// root itself or cannot be logged is refused.
uint32_t CreateKeyPath(uint32_t root, const char* key_path, uint32_t access, void** key);

// Makes extension open as prog_id under HKEY_CLASSES_ROOT and logs both keys for removal with their
// subkeys. Empty texts other than the content type are left out. False when a write failed.
bool CreateAssociation(const char* extension, const char* prog_id, const char* content_type,
                       const char* description, const char* info_tip, const char* command,
                       const char* icon_file, int32_t icon_index);
