/*
 * Checks that RootName and FindRootByName map the seven registry root abbreviations to and from
 * their numbers, both with and without the 0x80000000 bit. Lookup by name ignores case, and any
 * other input gives empty text or 0.
 */
#include "base/root_names.h"

#include <gtest/gtest.h>

namespace {

TEST(RootNames, MapNamesAndRootsBothWays) {
  const char* names[] = {"HKCR", "HKCU", "HKLM", "HKU", "HKPD", "HKCC", "HKDD"};
  for (uint32_t i = 0; i < 7; ++i) {
    EXPECT_STREQ(RootName(i), names[i]);
    EXPECT_STREQ(RootName(0x80000000 | i), names[i]);
    EXPECT_EQ(FindRootByName(names[i]), 0x80000000 | i);
  }
  EXPECT_EQ(FindRootByName("hkLm"), 0x80000002u);
  EXPECT_STREQ(RootName(7), "");
  EXPECT_STREQ(RootName(0x80000007), "");
  for (const char* unknown : {"HKEY_LOCAL_MACHINE", "HK", "", static_cast<const char*>(nullptr)}) {
    EXPECT_EQ(FindRootByName(unknown), 0u);
  }
}

}  // namespace
