// The shared 15-column scratch list filled from one comma-separated text. No quoting or escaping, an
// optional quoted first column; the next split overwrites it, so take what you need first.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

const int kColumnCount = 15;

bool CreateColumnList();     // start-up step 0
void DestroyColumnList();
void SplitColumns(const char* text, bool quoted);
const char* GetColumn(int index);  // never null once a split has run ("" for an empty column)
// The column read as a number (decimal, "0x" hexadecimal or leading-0 octal); fallback when it is empty.
int32_t GetColumnNumber(int index, int32_t fallback = 0);
