// Special folders of the shell, through the functions looked up at start-up.
#pragma once

const int kShellPathSize = 260;

// Empties buffer (kShellPathSize bytes), then fills it with the path of shell folder `folder` (a CSIDL),
// creating a missing folder. False when the shell has no such folder.
bool GetShellFolderPath(char* buffer, int folder);

// The item list of a shell folder (for the folder browser); the caller frees it with the shell's
// ILFree (g_system.shell.free_id_list). False, with a null list, when there is none.
bool GetShellFolderItemList(int folder, void** item_list);
