// Reading and writing single registry values against the real registry of the test's Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "base/memory.h"
#include "system/message_box.h"
#include "system/registry_value.h"

namespace {

// Predefined handle value of HKEY_CURRENT_USER, as the functions take it.
const uint32_t kCurrentUser = 0x80000001;

TEST(RegistryValue, WriteCreatesEveryMissingKeyAndReadGivesTheBytesBack) {
  const char data[] = "C:\\Program Files\\Demo";
  // The key path starts with a backslash and none of its keys exist yet; the write returns 0 on
  // success, and the size counts the terminating zero.
  ASSERT_EQ(WriteRegistryValue(kCurrentUser, "\\Software\\TolvaneTest\\Deep\\Er", "Path", REG_SZ, data,
                               sizeof(data)),
            0u);
  uint32_t type = 0;
  // The read names the same key without the leading backslash; the buffer it returns is released
  // with FreeMemory.
  uint8_t* read = ReadRegistryValue(kCurrentUser, "Software\\TolvaneTest\\Deep\\Er", "Path", &type);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(type, (uint32_t)REG_SZ);
  EXPECT_STREQ((const char*)read, data);
  FreeMemory(read);

  const DWORD number = 0x12345678;
  // An empty name writes the key's default value.
  ASSERT_EQ(WriteRegistryValue(kCurrentUser, "Software\\TolvaneTest", "", REG_DWORD, &number, 4), 0u);
  read = ReadRegistryValue(kCurrentUser, "Software\\TolvaneTest", "", &type);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(type, (uint32_t)REG_DWORD);
  EXPECT_EQ(memcmp(read, &number, 4), 0);
  FreeMemory(read);
}

TEST(RegistryValue, EmptyStringIsOneZeroByteAndEmptyOrMissingValuesAreNone) {
  // An empty string is one byte: its terminating zero.
  ASSERT_EQ(WriteRegistryValue(kCurrentUser, "Software\\TolvaneTest", "Empty", REG_SZ, "", 1), 0u);
  uint8_t* read = ReadRegistryValue(kCurrentUser, "Software\\TolvaneTest", "Empty", nullptr);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read[0], 0);
  FreeMemory(read);

  // A value of zero bytes reads as nullptr, like a missing value or key, so a caller cannot tell
  // these apart.
  ASSERT_EQ(WriteRegistryValue(kCurrentUser, "Software\\TolvaneTest", "Nothing", REG_BINARY, "", 0), 0u);
  EXPECT_EQ(ReadRegistryValue(kCurrentUser, "Software\\TolvaneTest", "Nothing", nullptr), nullptr);
  EXPECT_EQ(ReadRegistryValue(kCurrentUser, "Software\\TolvaneTest", "Missing", nullptr), nullptr);
  EXPECT_EQ(ReadRegistryValue(kCurrentUser, "Software\\NoSuchKey\\At\\All", "x", nullptr), nullptr);
}

// A nonzero result is the system's error code.
TEST(RegistryValue, FailureGivesTheSystemErrorCode) {
  // HKEY_PERFORMANCE_DATA takes no keys.
  EXPECT_NE(WriteRegistryValue(0x80000004, "Software\\X", "v", REG_SZ, "a", 2), 0u);
}

TEST(SystemErrorText, GivesTheSystemTextOrNothing) {
  const char* text = SystemErrorText(ERROR_FILE_NOT_FOUND);
  EXPECT_GT(strlen(text), 5u);
  EXPECT_EQ(text[strlen(text) - 1], '\n') << "the questions put the word Continue on its own line";
  // A code the system has no text for gives an empty string, not null.
  EXPECT_STREQ(SystemErrorText(0x2FFFFFFF), "");
}

}  // namespace
