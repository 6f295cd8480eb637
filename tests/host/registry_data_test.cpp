/*
 * Tests how a registry value's type column is read and how its text is turned into the bytes that
 * are written. ReadRegistryType maps a column to a type, or to 0 when the value is to be skipped.
 * BuildRegistryData returns a heap buffer along with its size, and each case frees that buffer
 * with FreeMemory.
 */
#include "install/registry_data.h"

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"

namespace {

TEST(RegistryData, TypesThatWriteAndTypesThatSkip) {
  // An empty column means type 1, and a hex column with a 0x prefix is accepted. Columns 5, 6, 8
  // and above, and negative numbers, all give 0.
  const struct {
    const char* column;
    uint32_t type;
  } cases[] = {{"", 1}, {"0", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"7", 7}, {"0x7", 7},
               {"5", 0}, {"6", 0}, {"8", 0}, {"11", 0}, {"-1", 0}};
  for (const auto& c : cases) EXPECT_EQ(ReadRegistryType(c.column), c.type) << c.column;
}

TEST(RegistryData, BytesBuiltFromTheText) {
  using Bytes = std::string;
  // Types 1 and 2 copy the text with its terminator, and type 3 pairs hex digits into bytes. Type
  // 4 reads a number with C prefixes and stores it as four little-endian bytes, so -1 is all 0xff
  // and "017" is octal 15. Type 7 turns each '|' into a terminator and adds two more at the end,
  // so "a|b" becomes a, 0, b, 0, 0.
  const struct {
    uint32_t type;
    const char* text;
    Bytes bytes;
  } cases[] = {
      {1, "C:\\Tool", Bytes("C:\\Tool\0", 8)},
      {2, "%WINDIR%", Bytes("%WINDIR%\0", 9)},
      {1, "", Bytes("\0", 1)},
      {3, "0a1B", Bytes("\x0a\x1b", 2)},
      {3, "ABC", Bytes("\xab\xc0", 2)},       // a final single digit is the high half
      {3, "12G4", Bytes("\x12", 1)},          // decoding stops at the first non-digit
      {3, "1G", Bytes("\x10", 1)},
      {3, "", Bytes()},
      {3, "ff00FF ee", Bytes("\xff\x00\xff", 3)},
      {4, "0x12345678", Bytes("\x78\x56\x34\x12", 4)},
      {4, "-1", Bytes("\xff\xff\xff\xff", 4)},
      {4, "017", Bytes("\x0f\0\0\0", 4)},
      {4, "", Bytes("\0\0\0\0", 4)},
      {7, "a|b", Bytes("a\0b\0\0", 5)},
      {7, "", Bytes("\0\0", 2)},
      {7, "|x||", Bytes("\0x\0\0\0\0", 6)},
  };
  for (const auto& c : cases) {
    // The size starts at a value no case expects, so a case passes only if BuildRegistryData
    // writes the size.
    uint32_t size = 0xDEAD;
    uint8_t* data = BuildRegistryData(c.type, c.text, &size);
    ASSERT_NE(data, nullptr) << c.text;
    EXPECT_EQ(Bytes((const char*)data, size), c.bytes) << c.type << " " << c.text;
    FreeMemory(data);
  }
}

}  // namespace
