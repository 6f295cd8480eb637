// Running the package's programs and DLL calls at the moments it chooses (before the installation,
// when a wizard page is left, after the installation).
#pragma once

#include "base/string_list.h"

// Runs every entry of the program list, then every entry of the DLL-call list. Entries are expanded
// and split into columns; those without a remove flag of 0 are removed once they have run, so a list
// that is run again does not repeat them.
void RunProgramLists(StringList& programs, StringList& dll_calls);
