// The uninstaller's entry, and the installer's rollback of a failed or cancelled installation.
#pragma once

// Reads the install log and takes the product's names and look from its header; the caption
// "<short name> Uninstall" goes to g_uninstall.caption. A log that cannot be read, or lacks the banner
// or one of its four header lines, undoes nothing.
//
// With rollback, the log is the rollback log of the running installation: it is deleted once read and
// undone at once, without a window or a question. Returns false.
//
// Otherwise the log is the uninstaller's (GetLogPath). Started by the user, the uninstaller asks for
// confirmation (not when silent: "S..." or a silent switch), starts its copy in the temporary folder
// with the quoted log path (silent: then "/S" and its own quoted path) and returns false; silent, it
// waits for the copy and takes over its exit code. Returns true in that copy, whose caller then undoes
// the log (UninstallWorker) and calls WriteSelfDeleteScript. Sets g_process.exit_code, and unattended
// when silent.
bool StartUninstall(bool rollback);

// Writes "delself.bat" into the temporary folder and starts it hidden: it deletes the running program
// (the temporary copy) as soon as it has ended, then, silent, the uninstaller that waited for the copy
// and its folder when the log listed it and nothing else is left in it, then itself.
void WriteSelfDeleteScript();
