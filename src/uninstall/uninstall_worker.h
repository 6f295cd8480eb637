// Undoing an installation from its install log, last line first.
#pragma once

// Undoes every action line of the log body (g_uninstall.log_body) on the calling thread, never
// waiting and never cancelled: what a rollback runs. owner: the window for error messages, or null.
// Files that stay are added to the pending-deletion list, folders that still hold other files to the
// leftover-folder list. False when the body holds no line (then nothing is done).
bool UndoInstallLog(void* owner);

// Thread entry of the windowed uninstall; the parameter is a WorkerRun. Undoes the log, sets the
// uninstall done event unless it was cancelled, fills the outcome and tells the watcher. Returns 1 when
// the log body holds no line, else 0.
unsigned long __stdcall UninstallWorker(void* parameter);
