// What the loaders of the individual settings records share: the fields of a record, read without
// ever leaving it, and the few ways a record's text is filed.
#pragma once

#include <stdint.h>

#include "base/pointer_array.h"
#include "base/string_list.h"

const int kMostRecordFields = 13;

// The fields of one record, in order: a string field holds the string's address, a number field its
// value; `rest` is what follows the last field, up to `end`.
struct RecordFields {
  uintptr_t value[kMostRecordFields];
  const uint8_t* rest;
  const uint8_t* end;
};

inline const char* FieldText(const RecordFields& fields, int index) {
  return (const char*)fields.value[index];
}

// Reads the fields that the layout names, one code each: 's' a string, '1' '2' '4' a little-endian
// number of that many bytes, 'n' as many bytes as the number before it (the field is their address),
// 'm' as many strings as the number before it (the field is the first one's address). False when the
// record is too short for them, which leaves the record unfiled as a whole.
bool ReadRecordFields(const uint8_t* length_field, const char* layout, RecordFields& fields);

// The address of the string after `text` (a string of a checked record).
const char* NextText(const char* text);

// Appends a copy, creating the list on first use. False when memory runs out.
bool AppendToList(StringList& list, const char* text);
// Appends the text with its folder macros replaced.
void AppendWithMacros(StringList& list, const char* text);
// Appends an item, creating the array on first use. False when memory runs out.
bool AppendPointer(PointerArray*& array, void* item);
// Frees the field's text and puts a copy of text in its place.
void ReplaceText(char*& field, const char* text);
// Replaces every occurrence of pattern (without regard to case) and frees the old text; returns text
// itself when there is nothing to replace or no replacement, and also when the result would be longer
// than `longest` characters or memory runs out.
char* ReplaceAndFree(char* text, const char* pattern, const char* replacement, uint32_t longest = 0x7FFFFFFE);
// Colours written as 0xRRGGBB become COLORREF values (0x00BBGGRR).
inline uint32_t SwapRedAndBlue(uint32_t rgb) { return __builtin_bswap32(rgb) >> 8; }

void LoadVariableRecord(const RecordFields& fields);
void LoadLocalizedString(const RecordFields& fields);
void LoadLanguageList(const RecordFields& fields);
void LoadBackgroundGradient(const RecordFields& fields);
void LoadBackgroundText(const RecordFields& fields);
void LoadBackgroundBitmap(const RecordFields& fields);
void LoadComponent(const RecordFields& fields);
