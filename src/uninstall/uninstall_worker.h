// Undoing an installation from its install log, last line first.
#pragma once

class WorkerWatcher;

// Undoes every action line of the log body (g_uninstall.log_body) on the calling thread. With a
// watcher (the uninstall page) each line is shown, paced and may be cancelled, a file in use may be
// retried and a shared file that no program uses any more is deleted only when the watcher's user
// agrees; without one nothing is asked and nothing waits. A rollback deletes such shared files, a
// silent uninstall keeps them. Files that stay are added to the pending-deletion list, folders that
// still hold other files to the leftover-folder list. False when the body holds no line (then nothing
// is done) or the run was cancelled.
bool UndoInstallLog(WorkerWatcher* watcher, bool rollback);

// Thread entry of the uninstall; the parameter is a WorkerRun. Undoes the log, sets the uninstall done
// event when every line was walked, fills the outcome and tells the watcher. Returns 1 when the log
// body holds no line, else 0.
unsigned long __stdcall UninstallWorker(void* parameter);
