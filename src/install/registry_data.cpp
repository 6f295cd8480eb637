/*
 * Turns a registry record's type column and data text into the bytes and byte count to write. A
 * string stays as text with its terminator, a number becomes four bytes, and binary text is
 * decoded from hexadecimal pairs.
 */
#include "install/registry_data.h"

#include "base/chars.h"
#include "base/text.h"

const uint32_t kString = 1;
const uint32_t kExpandString = 2;
const uint32_t kBinary = 3;
const uint32_t kNumber = 4;
const uint32_t kMultiString = 7;

uint32_t ReadRegistryType(const char* column) {
  uint32_t type = (uint32_t)ParseNumber(column);
  // An empty or zero column means a string; a named but unknown type such as "5" gives 0.
  if (!type) return kString;
  bool known = type == kString || type == kExpandString || type == kBinary || type == kNumber ||
               type == kMultiString;
  return known ? type : 0;
}

static int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // Setting bit 0x20 lower-cases a letter, so 'B' reads as 'b' and gives 11.
  c |= 0x20;
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Decodes in place: byte i is written only after digits 2i and 2i + 1 have been read.
static uint32_t DecodeHexPairs(uint8_t* buffer) {
  uint32_t count = 0;
  for (const uint8_t* digit = buffer;; digit += 2) {
    int high = HexDigitValue((char)digit[0]);
    if (high < 0) break;
    int low = HexDigitValue((char)digit[1]);
    // An odd digit count keeps the last digit as a high nibble: "ABC" gives 0xAB, 0xC0, a count of
    // 2.
    buffer[count++] = (uint8_t)(high << 4 | (low < 0 ? 0 : low));
    if (low < 0) break;
  }
  return count;
}

uint8_t* BuildRegistryData(uint32_t type, const char* text, uint32_t* size) {
  uint32_t length = (uint32_t)TextLength(text);
  // Room for the text, two terminating zeros and, for a short text, a whole number.
  uint8_t* buffer = (uint8_t*)DuplicateText(text ? text : "", 3);
  if (!buffer) return nullptr;
  *size = length + 1;
  if (type == kBinary) {
    *size = DecodeHexPairs(buffer);
  } else if (type == kNumber) {
    uint32_t number = (uint32_t)ParseNumber(text);
    // Least significant byte first: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i) buffer[i] = (uint8_t)(number >> (8 * i));
    *size = 4;
  } else if (type == kMultiString) {
    for (uint32_t i = 0; i < length; ++i) {
      if (buffer[i] == '|') buffer[i] = 0;
    }
    *size = length + 2;
  }
  return buffer;
}
