// The uninstall run: the installed uninstaller hands over to its temporary copy; the copy undoes the
// log, leaves the script that deletes it, and ends with the restart question or the success message.
#pragma once

void RunUninstallMode();
