// Every text the user sees comes from the package, per language: the page tables 0-12 and the tables of
// messages (96), error prompts (112) and button captions (128). Lookups use the current language and
// have no fallback to another language.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

const int kMessageTable = 96;
const int kErrorTable = 112;
const int kButtonTable = 128;

// The item of a table (0-12, 96, 112, 128) in the current language, or null when there is none.
const char* LookupString(int table, int index);

// A table's list for one language; null for a table number or language id that does not exist.
StringList* FindStringTable(int table, int language);
