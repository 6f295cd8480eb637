// Undoing a failed or cancelled installation.
#pragma once

// Undoes every change that the rollback log lists, last line first, and deletes the log. For now it
// only deletes the log: the windowless uninstall worker that replays it is still to come.
void RollBackInstallation();
