/*
 * Reads the fields of one settings record against a layout string, and gives the record loaders
 * their shared ways of filing text. ReadRecordFields starts after the u32 payload length and never
 * reads past the payload's end, using MeasureString and ReadLittleEndian for each field. The list
 * and array helpers create their container on first use. The replace helpers free the text they
 * replace.
 */
#include "package/settings_records.h"

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"
#include "package/folder_macros.h"

// Bytes of the string at `next` with its terminator; one more than are left when it has none.
static uint32_t MeasureString(const uint8_t* next, const uint8_t* end) {
  uint32_t size = 0;
  while (next + size < end && next[size]) ++size;
  // A terminated "ab" gives 3; with two bytes left and no terminator it also gives 3, which
  // exceeds what is left, so the caller rejects the record.
  return size + 1;
}

static uint32_t ReadLittleEndian(const uint8_t* bytes, uint32_t size) {
  uint32_t value = 0;
  while (size--) value = value << 8 | bytes[size];
  return value;
}

bool ReadRecordFields(const uint8_t* length_field, const char* layout, RecordFields& fields) {
  const uint8_t* next = length_field + 4;
  const uint8_t* end = next + ReadLittleEndian(length_field, 4);
  // 'n' and 'm' read the field before them, so they never come first in a layout; a layout holds
  // at most kMostRecordFields codes.
  for (uintptr_t* field = fields.value; *layout; ++layout, ++field) {
    char code = *layout;
    *field = (uintptr_t)next;
    bool text = code == 's' || code == 'm';
    // 's' reads one string, 'm' as many as the preceding count (three for a count of 3 in "s4m"),
    // and number codes none.
    for (uint32_t strings = code == 'm' ? (uint32_t)field[-1] : text; strings; --strings) {
      uint32_t size = MeasureString(next, end);
      if (size > (uint32_t)(end - next)) return false;
      next += size;
    }
    if (text) continue;
    uint32_t size = code == 'n' ? (uint32_t)field[-1] : (uint32_t)(code - '0');
    if (size > (uint32_t)(end - next)) return false;
    if (code != 'n') *field = ReadLittleEndian(next, size);
    next += size;
  }
  // Page switches and the language list read their trailing bytes from here.
  fields.rest = next;
  fields.end = end;
  return true;
}

const char* NextText(const char* text) { return text + TextLength(text) + 1; }

bool AppendToList(StringList& list, const char* text) {
  return list.Create(5) && list.Append(text) >= 0;
}

void AppendWithMacros(StringList& list, const char* text) {
  char* replaced = ReplaceFolderMacros(text);
  if (replaced) AppendToList(list, replaced);
  FreeMemory(replaced);
}

bool AppendPointer(PointerArray*& array, void* item) {
  if (!array) array = CreatePointerArray(5);
  return InsertPointer(array, 0x7FFFFFFF, item) >= 0;
}

void ReplaceText(char*& field, const char* text) {
  FreeMemory(field);
  field = DuplicateText(text, 0);
}

char* ReplaceAndFree(char* text, const char* pattern, const char* replacement, uint32_t longest) {
  if (!text || !replacement || !FindText(text, pattern, -1, false)) return text;
  char* replaced = ReplaceAll(text, pattern, replacement, false, longest);
  // On failure the caller keeps its old, still-owned text.
  if (!replaced) return text;
  FreeMemory(text);
  return replaced;
}
