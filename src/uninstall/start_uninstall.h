// The uninstaller's entry, and the installer's rollback of a failed or cancelled installation.
#pragma once

// Reads the install log and has the uninstall worker undo it. With rollback, the log is the rollback
// log of the running installation: it is deleted once read, and the worker runs without a window and
// asks nothing. A log that cannot be read, or lacks the banner or one of its four header lines, undoes
// nothing. Without rollback nothing happens yet: the windowed uninstall comes with the wizard.
void StartUninstall(bool rollback);
