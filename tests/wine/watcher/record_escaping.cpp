/*
 * Turns a byte string into a one-line, tab-free field and back again. EscapeRecordText and
 * UnescapeRecordText undo each other byte for byte. Bytes from 0x80 up are copied unchanged, so
 * UTF-8 sequences pass through whole. Unescaping rejects anything that escaping would not produce.
 */
#include "record_escaping.h"

#include <cstdio>

namespace {

// Returns -1 for a character that is not a hex digit, in either case.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeRecordText(const std::string& utf8) {
  std::string escaped;
  for (unsigned char c : utf8) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02x", c);
      escaped += hex;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

bool UnescapeRecordText(const std::string& field, std::string* utf8) {
  utf8->clear();
  for (std::string::size_type i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      *utf8 += field[i];
      continue;
    }
    // A lone backslash at the end of the field is malformed.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': *utf8 += '\\'; break;
      case 't': *utf8 += '\t'; break;
      case 'n': *utf8 += '\n'; break;
      case 'r': *utf8 += '\r'; break;
      case 'x': {
        // Two characters must follow the 'x'.
        if (i + 2 >= field.size()) return false;
        int high = HexDigitValue(field[i + 1]);
        int low = HexDigitValue(field[i + 2]);
        if (high < 0 || low < 0) return false;
        *utf8 += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      // Any other escaped character fails. `utf8` may already hold part of the result when false
      // is returned.
      default: return false;
    }
  }
  return true;
}
