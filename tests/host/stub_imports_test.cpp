// The stub's import table, read from the built program. A function imported from a library that lacks
// it on some Windows stops the program before its first instruction there, with no message of ours;
// Wine's libraries export more than the old systems did, so only the table itself shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Imports = std::map<std::string, std::set<std::string>>;  // library, upper case: function names

uint32_t ReadU32(const Bytes& image, size_t at) {
  if (at + 4 > image.size()) return 0;
  return image[at] | image[at + 1] << 8 | image[at + 2] << 16 | (uint32_t)image[at + 3] << 24;
}

uint16_t ReadU16(const Bytes& image, size_t at) {
  return at + 2 > image.size() ? 0 : (uint16_t)(image[at] | image[at + 1] << 8);
}

std::string ReadText(const Bytes& image, size_t at) {
  std::string text;
  while (at < image.size() && image[at]) text += (char)image[at++];
  return text;
}

// The file offset of a relative virtual address; 0 when no section holds it.
size_t FindFileOffset(const Bytes& image, uint32_t address) {
  uint32_t pe = ReadU32(image, 0x3C);
  size_t table = pe + 24 + ReadU16(image, pe + 20);
  for (uint16_t i = 0; i < ReadU16(image, pe + 6); ++i) {
    size_t section = table + 40 * i;
    uint32_t start = ReadU32(image, section + 12);
    uint32_t size = ReadU32(image, section + 16);
    if (address >= start && address < start + size) {
      return ReadU32(image, section + 20) + address - start;
    }
  }
  return 0;
}

// The functions imported by name, by library.
Imports ReadImports(const Bytes& image) {
  Imports imports;
  uint32_t pe = ReadU32(image, 0x3C);
  uint32_t directory = ReadU32(image, pe + 24 + 104);  // the second data directory of a PE32 header
  size_t entry = FindFileOffset(image, directory);
  for (; entry && ReadU32(image, entry + 12); entry += 20) {
    std::string library = ReadText(image, FindFileOffset(image, ReadU32(image, entry + 12)));
    for (char& c : library) c = (char)toupper((unsigned char)c);
    uint32_t names = ReadU32(image, entry) ? ReadU32(image, entry) : ReadU32(image, entry + 16);
    for (size_t thunk = FindFileOffset(image, names); thunk && ReadU32(image, thunk); thunk += 4) {
      uint32_t name = ReadU32(image, thunk);
      if (name & 0x80000000) continue;  // by ordinal
      imports[library].insert(ReadText(image, FindFileOffset(image, name) + 2));
    }
  }
  return imports;
}

// Newer kernel32 import libraries offer these advapi32 functions too; the kernel32 of the systems the
// stub is for (XP's, for one) does not export them.
TEST(StubImports, TokenFunctionsComeFromAdvapi32) {
  std::ifstream file(TLV_STUB_PATH, std::ios::binary);
  ASSERT_TRUE(file) << TLV_STUB_PATH;
  Imports imports = ReadImports(Bytes(std::istreambuf_iterator<char>(file), {}));
  ASSERT_TRUE(imports.count("KERNEL32.DLL"));
  EXPECT_TRUE(imports["ADVAPI32.DLL"].count("OpenThreadToken")) << "start-up opens the thread's token";
  for (const char* name : {"OpenThreadToken", "SetThreadToken", "CreateProcessAsUserA",
                           "CreateProcessAsUserW"}) {
    EXPECT_FALSE(imports["KERNEL32.DLL"].count(name)) << name;
  }
}

}  // namespace

namespace {

// An imported library that is neither a known system library nor redirected by the manifest is looked
// for beside the program first on the systems before XP: a comctl32.dll planted in a downloads folder
// would load before any code of ours runs. Only these may be imported.
TEST(StubImports, OnlyLibrariesThatCannotBePlantedAreImported) {
  std::ifstream file(TLV_STUB_PATH, std::ios::binary);
  ASSERT_TRUE(file) << TLV_STUB_PATH;
  Imports imports = ReadImports(Bytes(std::istreambuf_iterator<char>(file), {}));
  for (const auto& entry : imports) {
    EXPECT_TRUE(entry.first == "KERNEL32.DLL" || entry.first == "USER32.DLL" ||
                entry.first == "ADVAPI32.DLL" || entry.first == "GDI32.DLL" || entry.first == "SHELL32.DLL")
        << entry.first;
  }
}

}  // namespace
