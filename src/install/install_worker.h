// The worker that makes every change of an installation and logs it, so that a failure can be undone.
#pragma once

#include "system/worker_watcher.h"

// Runs every phase on the calling thread (the worker thread), then fills run->outcome. On success the
// uninstaller, its log and the uninstall entry are in place; on failure (a No to a question, a cancel)
// the rollback log holds what RollBackInstallation undoes.
void RunInstallation(WorkerRun* run);
