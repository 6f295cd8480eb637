// The thread that undoes an installation from its install log, last line first.
#pragma once

// Thread entry. page_window is the uninstall page, or null for a rollback, which asks nothing and never
// waits between lines. Returns 1 when the log body holds no line (nothing is done and the uninstall
// done event stays clear), else 0. Files that stay are added to the pending-deletion list, folders that
// still hold other files to the leftover-folder list.
unsigned long __stdcall UninstallWorker(void* page_window);
