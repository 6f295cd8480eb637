// Every text the user sees comes from the package, per language: the page tables (one for each wizard
// page) and the tables of messages, error prompts and button captions. Lookups use the current language
// and have no fallback to another language.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"
#include "base/string_list.h"

// The item of a table (a page's, kMessageTable, kErrorTable or kButtonTable) in the current language, or
// null when there is none.
const char* LookupString(int table, int index);

// A table's list for one language; null for a table number or language id that does not exist.
StringList* FindStringTable(int table, int language);
