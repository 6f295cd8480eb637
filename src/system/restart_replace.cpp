/*
 * Text work for start-up replacement: an 8.3 name test, and inserting a line into the [Rename]
 * section of a wininit.ini text held in memory.
 */
#include "system/restart_replace.h"

#include <string.h>

#include "base/chars.h"
#include "base/path.h"
#include "base/text.h"

bool IsShortFileName(const char* path) {
  const char* name = FileNamePart(path);
  const char* dot = FindChar(name, '.', -1, true);
  if (!dot) return TextLength(name) < 9;
  // SETUP.EXE gives 5 and 3, so it is short. PROGRAM.DATA gives 7 and 4, so it is not.
  return dot - name <= 8 && TextLength(dot + 1) < 4;
}

static uint32_t InsertText(char* text, uint32_t size, uint32_t at, const char* insert) {
  uint32_t length = (uint32_t)TextLength(insert);
  // Shifts the size - at bytes of tail right to open a gap for the insert.
  memmove(text + at + length, text + at, size - at);
  memcpy(text + at, insert, length);
  return size + length;
}

uint32_t InsertRenameLine(char* text, uint32_t size, const char* line) {
  const char* header = FindText(text, "[Rename]", (int)size, false);
  if (!header) {
    if (FindChar(text, '[', (int)size, true)) size = InsertText(text, size, size, "\r\n");
    size = InsertText(text, size, size, "[Rename]");
    return InsertText(text, size, size, line);
  }
  uint32_t body = (uint32_t)(header - text) + 8;
  const char* next = FindChar(text + body, '[', (int)(size - body), true);
  uint32_t end = next ? (uint32_t)(next - text) : size;
  // The new line brings its own line break, so it goes before the blank lines that end the section.
  while (end >= body + 2 && text[end - 2] == '\r' && text[end - 1] == '\n') end -= 2;
  return InsertText(text, size, end, line);
}
