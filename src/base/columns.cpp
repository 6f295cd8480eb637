#include "base/columns.h"

#include "base/memory.h"
#include "base/text.h"

static StringList g_columns;

bool CreateColumnList() { return g_columns.Create(kColumnCount); }

void DestroyColumnList() { g_columns.Destroy(); }

void SplitColumns(const char* text, bool quoted) {
  char* copy = DuplicateText(text, 0);
  char* cursor = copy;  // null once the text is used up; every later column is then empty
  int column = 0;
  if (quoted) {
    NextToken(nullptr, "\"", &cursor);  // what stands before the opening quote
    g_columns.Set(column++, NextToken(nullptr, "\"", &cursor));
    NextToken(nullptr, ",", &cursor);  // what stands between the closing quote and the comma
  }
  for (; column < kColumnCount; ++column) g_columns.Set(column, NextToken(nullptr, ",", &cursor));
  FreeMemory(copy);
}

// A column that received no text is stored as null and read as "".
const char* GetColumn(int index) {
  const char* column = g_columns.Get(index);
  return column ? column : "";
}

int32_t GetColumnNumber(int index, int32_t fallback) {
  const char* column = GetColumn(index);
  return *column ? ParseNumber(column) : fallback;
}
