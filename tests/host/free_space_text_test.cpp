// The free space of a drive as the destination page shows it.
#include "ui/free_space_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(FormatFreeSpace, KilobytesBelowAMillionThenMegabytes) {
  const uint64_t kKb = 1024;
  struct Case {
    uint64_t free_bytes;
    const char* expected;
  } cases[] = {
      {0, "0 Kb"},                    // also what a drive that cannot be asked shows
      {1023, "0 Kb"},                 // whole kilobytes only
      {999999 * kKb, "999999 Kb"},
      {999999 * kKb + 1023, "999999 Kb"},
      {1000000 * kKb, "976 Mb"},      // the unit changes at a million kilobytes, not at 1000 Mb
      {4294967295u, "4095 Mb"},
      {(uint64_t)1 << 42, "4194304 Mb"},           // 4 TB: no wrap to "0 Kb"
      {((uint64_t)1 << 42) + 5 * kKb, "4194304 Mb"},  // nor to "5 Kb"
      {((uint64_t)1 << 52) - 1, "4294967295 Mb"},  // the largest count, which fills the text
  };
  for (const Case& c : cases) {
    char text[16];
    memset(text, 'x', sizeof(text));
    FormatFreeSpace(c.free_bytes, text);
    EXPECT_STREQ(text, c.expected) << c.free_bytes;
  }
}

}  // namespace
