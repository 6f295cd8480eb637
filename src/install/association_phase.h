// The association phase of the installation: file extensions that open with the product.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

bool InstallAssociations(WorkerWatcher* watcher);

// Makes extension open as prog_id under HKEY_CLASSES_ROOT and logs both keys for removal with their
// subkeys. Empty texts other than the content type are left out. False when a write failed.
bool CreateAssociation(const char* extension, const char* prog_id, const char* content_type,
                       const char* description, const char* info_tip, const char* command,
                       const char* icon_file, int32_t icon_index);
