#include "base/root_names.h"

#include "base/chars.h"

const uint32_t kRootCount = 7;
const uint32_t kPredefinedKeyBit = 0x80000000;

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
  root &= ~kPredefinedKeyBit;
  return root < kRootCount ? kRootNames + root * 5 : "";
}
