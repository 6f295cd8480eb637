// Starting programs and calling DLL functions at the moments the package chooses, and restarting
// Windows at the end of a run.
#pragma once

#include "package/string_list.h"

// verb "open" (any letter case) has the shell open file; any other verb is a program started with file
// as its argument text, waited for when wait is set while this thread's windows keep painting.
// window_mode 1 is minimised without activation, 2 maximised, anything else normal. With remove,
// index and list, the entry at *index is removed from list afterwards and *index decreased, unless the
// program could not be started.
void LaunchProgram(const char* verb, const char* file, const char* folder, int wait, int remove,
                   int window_mode, int* index, StringList* list);

// Runs every entry of the program list, then every entry of the DLL-call list. Entries are expanded
// and split into columns; those without a remove flag of 0 are removed once they have run, so a list
// that is run again does not repeat them.
void RunProgramLists(StringList& programs, StringList& dll_calls);

// Asks Windows to restart, with the shutdown program as the fallback. True when the restart started.
bool RestartComputer(bool forced);
