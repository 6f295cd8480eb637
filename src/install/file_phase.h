// The file phase of the installation: folders and files of the package's file table.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

// Writes every file group that is not deselected. `package` points at the package start inside the
// mapped program file, with package_size bytes from there. False when the phase was aborted: a No
// answer, a cancel, or a file table that cannot be trusted.
bool InstallFiles(const uint8_t* package, uint32_t package_size, WorkerWatcher* watcher);

// Creates every missing folder of path and logs the ones it created. 0 when the folder exists at the
// end or the user chose to continue after an error; otherwise the error code (the user chose No).
uint32_t CreateFolderPath(const char* path, void* owner);
