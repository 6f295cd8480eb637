#include "base/text.h"

#include <string.h>

#include "base/chars.h"
#include "base/memory.h"

const size_t kMaxTextLength = 0x7FFFFFFE;

// Room for length characters and the terminator; anything past 2 GiB is refused.
static char* AllocateText(size_t length) {
  if (length > kMaxTextLength) return nullptr;
  return (char*)AllocateZeroed(length + 1);
}

// Appends count bytes of text at out + *length when out is given; always advances *length, so the
// same walk first measures a result and then fills it. Once past the limit the length stops growing,
// so it cannot wrap around on the 32-bit target.
static void PutText(char* out, size_t* length, const char* text, int count) {
  if (*length > kMaxTextLength) return;
  if (out && count) memcpy(out + *length, text, (size_t)count);
  *length += (size_t)count;
}

static bool IsSameChar(char a, char b, bool exact) {
  return a == b || (!exact && UpperChar(a) == UpperChar(b));
}

static bool StartsWith(const char* text, const char* pattern, bool exact) {
  for (; *pattern; ++text, ++pattern) {
    if (!IsSameChar(*text, *pattern, exact)) return false;
  }
  return true;
}

char* DuplicateText(const char* text, int extra) {
  if (extra < 0) return nullptr;
  int length = TextLength(text);
  char* copy = AllocateText((size_t)length + (size_t)extra);
  if (copy && length) memcpy(copy, text, (size_t)length);
  return copy;
}

char* ConcatenateTexts(const char* a, const char* b, const char* c, const char* d, const char* e) {
  const char* parts[] = {a, b, c, d, e};
  char* result = nullptr;
  for (;;) {
    size_t length = 0;
    for (const char* part : parts) PutText(result, &length, part, TextLength(part));
    if (result) return result;
    result = AllocateText(length);
    if (!result) return nullptr;
  }
}

const char* FindText(const char* text, const char* pattern, int limit, bool exact) {
  if (!text || !pattern || !*pattern) return nullptr;
  int last = limit < 0 ? 0x7FFFFFFF : limit - TextLength(pattern);
  // A start at the terminator cannot match a non-empty pattern, so the walk never leaves the text.
  for (int start = 0; start <= last && text[start]; ++start) {
    if (StartsWith(text + start, pattern, exact)) return text + start;
  }
  return nullptr;
}

const char* FindChar(const char* text, char c, int limit, bool exact) {
  const char pattern[] = {c, 0};
  return FindText(text, pattern, limit, exact);
}

const char* FindLastChar(const char* text, char c, int limit, bool exact) {
  int position = TextLength(text);
  if (limit >= 0 && limit < position) position = limit;
  while (position-- > 0) {
    if (IsSameChar(text[position], c, exact)) return text + position;
  }
  return nullptr;
}

// Walks text once, from left to right, so an inserted replacement is never searched again.
static size_t WriteReplaced(char* out, const char* text, const char* pattern,
                             const char* replacement, bool exact) {
  int pattern_length = TextLength(pattern);
  size_t length = 0;
  for (;;) {
    const char* found = FindText(text, pattern, -1, exact);
    PutText(out, &length, text, found ? (int)(found - text) : TextLength(text));
    if (!found) return length;
    PutText(out, &length, replacement, TextLength(replacement));
    text = found + pattern_length;
  }
}

char* ReplaceAll(const char* text, const char* pattern, const char* replacement, bool exact,
                 uint32_t longest) {
  size_t length = WriteReplaced(nullptr, text, pattern, replacement, exact);
  if (length > longest) return nullptr;
  char* result = AllocateText(length);
  if (result) WriteReplaced(result, text, pattern, replacement, exact);
  return result;
}

bool ContainsAny(const char* text, const StringList& items) {
  for (int i = 0; i < items.Count(); ++i) {
    if (FindText(text, items.Get(i), -1, true)) return true;
  }
  return false;
}

static char* g_token_cursor;

char* NextToken(char* text, const char* delimiter, char** cursor) {
  if (!cursor) cursor = &g_token_cursor;
  if (text && *text) *cursor = text;
  char* piece = *cursor;
  if (!piece) return nullptr;
  char* end = (char*)FindText(piece, delimiter, -1, true);
  *cursor = end ? end + TextLength(delimiter) : nullptr;
  if (end) *end = 0;
  return piece;
}

// 0-9, then a-f in either case; 99 for anything else, which no base accepts.
static unsigned DigitValue(char c) {
  if (c >= '0' && c <= '9') return (unsigned)(c - '0');
  c |= 0x20;
  if (c >= 'a' && c <= 'f') return (unsigned)(c - 'a' + 10);
  return 99;
}

uint32_t PercentOf(uint32_t part, uint32_t whole) {
  if (!whole) return 0;
  const uint32_t kLargestExact = 0xFFFFFFFFu / 100;
  // Beyond that part, whole is large too, so dividing it first loses well under one percent.
  if (part > kLargestExact && whole < 100) return 100;
  uint32_t percent = part <= kLargestExact ? part * 100 / whole : part / (whole / 100);
  return percent > 100 ? 100 : percent;
}

char* WriteDecimal(uint32_t value, char* text) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = (char)('0' + value % 10);
    value /= 10;
  } while (value);
  while (count) *text++ = digits[--count];
  *text = 0;
  return text;
}

int32_t ParseNumber(const char* text) {
  if (!text) return 0;
  unsigned base = 10;
  bool negative = false;
  if (text[0] == '0' && (text[1] | 0x20) == 'x') {
    base = 16;
    text += 2;
  } else if (text[0] == '0' && text[1] >= '0' && text[1] <= '7') {
    base = 8;
    ++text;
  } else if (text[0] == '-') {
    negative = true;
    ++text;
  }
  // Unsigned arithmetic: an overlong number wraps instead of overflowing.
  uint32_t value = 0;
  for (unsigned digit; (digit = DigitValue(*text)) < base; ++text) value = value * base + digit;
  return (int32_t)(negative ? 0u - value : value);
}
