// Text helpers. Every helper that returns a new string allocates it zero-filled on the private heap;
// the caller frees it with FreeMemory. Helpers that allocate return null when the heap is exhausted.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

// New string: a copy of text with `extra` further zero bytes of room (length + extra + 1 bytes).
char* DuplicateText(const char* text, int extra);

// New string: the parts joined; null parts are skipped.
char* ConcatenateTexts(const char* a, const char* b, const char* c = nullptr,
                       const char* d = nullptr, const char* e = nullptr);

// First position where pattern starts, or null. limit -1 searches the whole text; otherwise only start
// positions 0 .. limit - length(pattern) are tried. exact: byte comparison, else UpperChar on each pair.
const char* FindText(const char* text, const char* pattern, int limit, bool exact);

// First occurrence of c among the first `limit` characters (-1: the whole text), or null.
const char* FindChar(const char* text, char c, int limit, bool exact);

// Last occurrence of c, scanning backward from position limit - 1 (-1: from the end), or null.
const char* FindLastChar(const char* text, char c, int limit, bool exact);

// New string with every occurrence of pattern replaced. The search continues after the inserted
// text, so a replacement that contains the pattern still ends. Null when the result would be longer
// than `longest` characters (measured before anything is allocated) or memory runs out.
char* ReplaceAll(const char* text, const char* pattern, const char* replacement, bool exact,
                 uint32_t longest = 0x7FFFFFFE);

// True when some item of the list occurs in text (case-sensitive).
bool ContainsAny(const char* text, const StringList& items);

// Tokenizer: a non-empty text restarts at it; returns the current piece cut at the next occurrence of
// delimiter (the text is changed in place); the cursor then points after the delimiter, or becomes
// null at the end. A null cursor argument uses one shared cursor.
char* NextToken(char* text, const char* delimiter, char** cursor);

// part * 100 / whole, at most 100, without overflow for any 32-bit sizes (0 when whole is 0).
uint32_t PercentOf(uint32_t part, uint32_t whole);

// Writes value in decimal digits and a terminator at text (at most 11 bytes); returns the terminator's
// position, so that more text can follow.
char* WriteDecimal(uint32_t value, char* text);

// "0x1F" hexadecimal, "017" octal, else optional "-" and decimal digits ("08" is 8). Stops at the first
// character that does not belong; no digits give 0.
int32_t ParseNumber(const char* text);
