// Starting a program, or having the shell open a file, and waiting for it when asked.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

// Starts program (quoted on its command line, followed by the arguments) in folder (null: this
// process's) with the show command (SW_...) and these creation flags besides the usual ones; with
// wait, waits for it while this thread's windows keep painting. *exit_code (when not null) receives its
// exit code, which is meaningful only after a wait. False when it could not be started.
bool StartProgram(const char* program, const char* arguments, const char* folder, int wait, int show,
                  uint32_t flags, uint32_t* exit_code);

// verb "open" (any letter case) has the shell open file; any other verb is a program started with file
// as its argument text, waited for when wait is set while this thread's windows keep painting.
// window_mode 1 is minimised without activation, 2 maximised, anything else normal. With remove,
// index and list, the entry at *index is removed from list afterwards and *index decreased, unless the
// program could not be started.
void LaunchProgram(const char* verb, const char* file, const char* folder, int wait, int remove,
                   int window_mode, int* index, StringList* list);
