// What an install log may make the uninstaller or a rollback do. A log lies in a folder that users can
// write to and is undone with the rights of whoever runs the uninstaller, so every action line passes
// here before it is acted on; the uninstall worker asks nothing else.
#pragma once

// Whether a standard folder of the system (one of the folder macros' paths) is named, letter case
// ignored. Such a folder is never logged for removal and never removed.
bool IsStandardFolder(const char* path);

// Whether the action line with this letter, whose fields the column list holds, may be acted on:
// files, shortcuts and folders only by a plain full path (no relative path, drive or share root, "."
// or ".." step, device, or standard folder); registry lines only below one of the seven roots, by a key
// path of key names; programs and DLL calls as they stand. Other letters never.
bool MayUndoLogLine(char letter);
