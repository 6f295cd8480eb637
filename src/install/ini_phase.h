// The INI phase of the installation: the package's INI entries, each new file logged for removal.
#pragma once

#include "system/worker_watcher.h"

bool InstallIniEntries(WorkerWatcher* watcher);
