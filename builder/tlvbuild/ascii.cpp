/*
 * Folds ASCII letters to lower case and checks text against decimal and hex digit sets. The string
 * forms all go through the single-character ToLowerAscii, so every byte outside 'A' to 'Z',
 * including bytes at or above 0x80, passes through unchanged.
 */
#include "ascii.h"

namespace tlvbuild {

char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ToLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ToLowerAscii(c);
  return lower;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

bool IsDecimalText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsHexText(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Folding first lets one range accept both cases: 'C' becomes 'c' and passes, while 'g' or 'G'
    // fails.
    const char lower = ToLowerAscii(c);
    if (!((lower >= '0' && lower <= '9') || (lower >= 'a' && lower <= 'f'))) return false;
  }
  return true;
}

}  // namespace tlvbuild
