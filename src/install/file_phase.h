// The file phase of the installation: folders and files of the package's file table.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

// Writes every file group that is not deselected. The package starts at package_start of the program
// file `file`, with package_size bytes from there; it is read through a window of fixed size. False
// when the phase was aborted: a No answer, a cancel, or a file table that cannot be trusted.
bool InstallFiles(void* file, uint64_t package_start, uint64_t package_size, WorkerWatcher* watcher);

// Creates every missing folder of path and logs the ones it created. 0 when the folder exists at the
// end or the user chose to continue after an error; otherwise the error code (the user chose No).
uint32_t CreateFolderPath(const char* path, void* owner);
