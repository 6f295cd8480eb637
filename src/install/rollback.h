// Undoing a failed or cancelled installation.
#pragma once

// Closes the rollback log, undoes every change it lists (last line first, without a window or a
// question) and deletes it, also when it cannot be read. Files that could not be deleted stay in the
// pending-deletion list and are deleted at the next restart.
void RollBackInstallation();
