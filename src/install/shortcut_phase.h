// The shortcut phase of the installation: the links of the package's shortcut records.
#pragma once

#include "system/worker_watcher.h"

// Creates, in record order, every link whose kind the user kept, with its folder, and logs it. False
// when the phase was aborted: a No answer or a cancel.
bool InstallShortcuts(WorkerWatcher* watcher);
