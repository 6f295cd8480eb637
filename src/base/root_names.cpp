/*
 * Maps registry root numbers to short names and back through one table of fixed five-byte slots.
 */
#include "base/root_names.h"

#include "base/chars.h"
#include "base/package_numbers.h"

// Fixed five-byte slots, indexed by root number.
static const char kRootNames[] = "HKCR\0HKCU\0HKLM\0HKU\0\0HKPD\0HKCC\0HKDD";

uint32_t FindRootByName(const char* name) {
  if (!name) return 0;
  for (uint32_t root = 0; root < kRootCount; ++root) {
    if (TextEqualsNoCase(name, kRootNames + root * 5)) return kPredefinedKeyBit | root;
  }
  return 0;
}

const char* RootName(uint32_t root) {
  // The bit is cleared first, so a root number and its predefined key give the same name.
  root &= ~kPredefinedKeyBit;
  return root < kRootCount ? kRootNames + root * 5 : "";
}
