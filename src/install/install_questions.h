// The questions the install phases put to the user when something fails.
#pragma once

#include "base/package_numbers.h"

// Puts the error-table entry, filled with the arguments, to the user as a Yes/No question. Every such
// question clears the no-errors flag. True when the user chose to continue.
bool AskToContinue(void* owner, ErrorEntry entry, const char* first, const char* second);
bool AskToContinue(void* owner, ErrorEntry entry, const char* first, const char* second, const char* third);

// Tells the user that the package's file table cannot be trusted at this item (null: at a header).
void ReportDamagedFileTable(void* owner, const char* name);
