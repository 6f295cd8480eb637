// Replacing or deleting a file when Windows next starts: files that were in use while installing, and
// files the uninstaller could not delete.
#pragma once

#include <stdint.h>

// Bytes that InsertRenameLine may add besides the line itself (a line break and the section header).
const uint32_t kRenameHeaderRoom = 10;

// Whether a file name (folders ignored) fits the 8.3 form that the old start-up rename can handle.
bool IsShortFileName(const char* path);

// Puts line at the end of the [Rename] section of an INI text of size bytes (the section is added when
// missing). The buffer has room for size + length(line) + kRenameHeaderRoom bytes and a zero after
// them. Returns the new size.
uint32_t InsertRenameLine(char* text, uint32_t size, const char* line);

// --- Win32 side (restart_replace_win32.cpp) ---

// Moves source over target at the next restart, or deletes source when target is null. Silent.
void ReplaceAtRestart(const char* source, const char* target);

// What ReplaceAtRestart does on systems without the delayed move: a RunOnce move command for a long
// target name, else a line in wininit.ini.
void ScheduleReplacementWithoutDelayedMove(const char* source, const char* target);
