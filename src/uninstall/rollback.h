// Undoing a failed or cancelled installation.
#pragma once

// Closes the rollback log, undoes every change it lists (last line first, without a window or a
// question) and deletes it, also when it cannot be read. Files that could not be deleted stay in the
// pending-deletion list and are deleted at the next restart.
void RollBackInstallation();

// Has every file of the pending-deletion list deleted at the next restart.
void DeletePendingAtRestart();

// Thread entry of an installation; the parameter is a WorkerRun. Runs the install worker and, when the
// installation failed, rolls it back before the watcher hears that the run has ended.
unsigned long __stdcall InstallWithRollback(void* parameter);
