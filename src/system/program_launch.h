// Starting a program, or having the shell open a file, and waiting for it when asked.
#pragma once

#include "base/string_list.h"

// verb "open" (any letter case) has the shell open file; any other verb is a program started with file
// as its argument text, waited for when wait is set while this thread's windows keep painting.
// window_mode 1 is minimised without activation, 2 maximised, anything else normal. With remove,
// index and list, the entry at *index is removed from list afterwards and *index decreased, unless the
// program could not be started.
void LaunchProgram(const char* verb, const char* file, const char* folder, int wait, int remove,
                   int window_mode, int* index, StringList* list);
