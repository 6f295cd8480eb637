// The rules the stub and tlvbuild share for what a package and a log may name: log text and fields,
// device names, plain names and paths, registry key paths, where a file-table entry lands, and the
// sizes that stored bytes can make.
#include "base/package_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A text and whether the rule under test should accept it, shared by the tables that need a single
// answer.
struct TextCase {
  const char* text;
  bool passes;
};

// Field rules are stricter than text rules: "Tool, Inc." passes as text but not as a field. Tab,
// escape, carriage return and line feed fail both, while bytes above 0x7F pass both.
TEST(PackageRules, LogTextAndFieldsHoldNoLineBreakAndFieldsNoComma) {
  const struct {
    const char* text;
    bool text_ok;
    bool field_ok;
  } cases[] = {
      {"Tool 1.0", true, true},          {"", true, true},
      {"Tool, Inc.", true, false},       {"Tool\nb,C:\\Windows", false, false},
      {"Tool\r", false, false},          {"tab\there", false, false},
      {"\x1b[0m", false, false},         {"Gr\xfc\xdf" "e \xe9t\xe9", true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsLogText(c.text), c.text_ok) << c.text;
    EXPECT_EQ(IsLogField(c.text), c.field_ok) << c.text;
  }
}

// A device name matches in any case, with an extension, or with trailing spaces or dots. COM and
// LPT need a single digit from 1 to 9, so COM0 and COM10 fail. Any extra character before the base
// name or inside it, as in "xCON" or "con_1.txt", stops the match.
TEST(PackageRules, DeviceNamesInEverySpelling) {
  const TextCase cases[] = {
      {"CON", true},       {"con", true},        {"Nul.txt", true},    {"AUX  ", true},
      {"aux .log", true},  {"PRN.", true},       {"prn. .", true},     {"COM1", true},
      {"com9.dll", true},  {"LPT3.a.b", true},   {"CONIN$", true},     {"conout$.x", true},
      {"CLOCK$", true},    {"COM0", false},      {"COM10", false},     {"CONSOLE", false},
      {"NULL", false},     {"xCON", false},      {"con_1.txt", false}, {"LPT", false},
      {".con", false},     {"", false},
  };
  for (const TextCase& c : cases) EXPECT_EQ(IsDeviceName(c.text), c.passes) << '"' << c.text << '"';
}

// A plain name is rejected if it is dots and spaces only, holds a separator, a colon, a comma, a
// line break, a wildcard, a pipe, angle brackets or quotes, or is a device name.
TEST(PackageRules, PlainNamesStayWhereTheyArePut) {
  const TextCase cases[] = {
      {"readme.txt", true}, {"file..txt", true}, {".profile", true}, {"a b", true}, {"Gr\xfc\xdf" "e", true},
      {"..", false},        {".", false},        {"...", false},     {". .", false}, {"", false},
      {"a\\b", false},      {"a/b", false},      {"C:x", false},     {"f:stream", false},
      {"a,b.txt", false},   {"a\nb", false},     {"a*", false},      {"a?", false},   {"a|b", false},
      {"<a>", false},       {"\"a\"", false},    {"NUL", false},     {"con.txt", false},
  };
  // 255 characters is the longest accepted name; 256 fails.
  EXPECT_TRUE(IsPlainName(std::string(255, 'n').c_str()));
  EXPECT_FALSE(IsPlainName(std::string(256, 'n').c_str())) << "longer than the system allows";
  for (const TextCase& c : cases) EXPECT_EQ(IsPlainName(c.text), c.passes) << '"' << c.text << '"';
}

// The second argument lets a bare root pass: "C:\\", "C:" and "\\\\server\\share" pass only with
// it. A trailing separator after the share still fails. Otherwise a path must be absolute, with no
// ".", "..", empty part, trailing separator, forward slash, comma, line break, stream colon or
// device part.
TEST(PackageRules, PlainPathsAreFullAndCanonical) {
  const struct {
    const char* path;
    bool plain;
    bool with_root;
  } cases[] = {
      {"C:\\Program Files\\Tool", true, true},
      {"c:\\a\\b.txt", true, true},
      {"\\\\server\\share\\dir\\f", true, true},
      {"C:\\", false, true},
      {"C:", false, true},
      {"\\\\server\\share", false, true},
      {"\\\\server\\share\\", false, false},
      {"\\\\server\\..\\x", false, false},
      {"\\\\NUL\\share\\x", false, false},
      {"\\\\server", false, false},
      {"\\\\\\share\\x", false, false},
      {"relative\\x.ini", false, false},
      {"x.ini", false, false},
      {"\\Windows\\x.ini", false, false},
      {"C:x.ini", false, false},
      {"1:\\x", false, false},
      {"C:\\a\\..\\Windows", false, false},
      {"C:\\a\\.\\b", false, false},
      {"C:\\a\\", false, false},
      {"C:\\a\\\\b", false, false},
      {"C:\\a\\NUL", false, false},
      {"C:\\con.txt\\b", false, false},
      {"C:\\a,b\\c", false, false},
      {"C:\\a\nb,C:\\Windows", false, false},
      {"C:\\a\\b:stream", false, false},
      {"C:\\a/b", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPlainPath(c.path, false), c.plain) << c.path;
    EXPECT_EQ(IsPlainPath(c.path, true), c.with_root) << c.path;
  }
  // A null path is rejected rather than read.
  EXPECT_FALSE(IsPlainPath(nullptr, true));
}

// IsKeyName takes a single part, so any backslash fails it. IsKeyPath rejects a leading, trailing
// or doubled backslash, a comma and a line break.
TEST(PackageRules, KeyPathsNameAKeyBelowTheRoot) {
  const struct {
    const char* path;
    bool key_path;
    bool key_name;
  } cases[] = {
      {"Software\\Vendor\\Tool", true, false},
      {"Tool", true, true},
      {".txt", true, true},
      {"Tool 1.0 (x86)", true, true},
      {"", false, false},
      {"\\", false, false},
      {"\\\\\\", false, false},
      {"\\Software", false, false},
      {"Software\\", false, false},
      {"Software\\\\Tool", false, false},
      {"Software\\Tool,1", false, false},
      {"Software\\Tool\n", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsKeyPath(c.path), c.key_path) << c.path;
    EXPECT_EQ(IsKeyName(c.path), c.key_name) << c.path;
  }
}

// A sequence of entries (depth, folder?) and the folders open after each; -1 where it lies deeper.
TEST(PackageRules, EntriesLieNoDeeperThanTheFoldersOpenBeforeThem) {
  // An entry's depth, whether it is a folder, and the open-folder count expected after it.
  struct Step {
    uint32_t depth;
    bool folder;
    int32_t open_after;
  };
  const std::vector<std::vector<Step>> walks = {
      {{0, false, 0}, {0, true, 1}, {1, false, 1}, {1, true, 2}, {2, false, 2}, {0, false, 2}},
      // After a folder at a lower depth the deeper folder is closed: no stale item is reused.
      {{0, true, 1}, {1, true, 2}, {0, true, 1}, {2, false, -1}},
      {{1, false, -1}},
      {{0, true, 1}, {0xFFFFFFFFu, false, -1}},
      {{0, true, 1}, {1, true, 2}, {2, true, 3}, {1, false, 3}, {1, true, 2}, {2, false, 2}},
  };
  for (size_t w = 0; w < walks.size(); ++w) {
    // Each walk starts with no folder open, and each result feeds the next call. A folder at depth
    // d leaves d+1 open, and a file at a depth no greater than the count leaves the count
    // unchanged. In the first walk, the file at depth 0 after two folders keeps 2.
    int32_t open = 0;
    for (const Step& step : walks[w]) {
      open = OpenFoldersAfter(open, step.depth, step.folder);
      EXPECT_EQ(open, step.open_after) << "walk " << w << ", depth " << step.depth;
      // Once a walk yields -1, the rest of it is skipped, and the call below shows that -1 stays
      // -1 whatever comes next.
      if (open < 0) break;
    }
  }
  EXPECT_EQ(OpenFoldersAfter(-1, 0, true), -1);
}

// An uncompressed size must equal the stored size exactly, so 10 against 11 or 9 fails. For
// compressed data, 1000 stored bytes may declare 1,032,000 but not 1,034,032, so the limit lies
// between about 1032 and 1034 bytes per stored byte. A declared size of 0 is allowed for 8 stored
// bytes.
TEST(PackageRules, DeclaredSizesMustBeWithinReachOfTheStoredBytes) {
  const struct {
    bool compressed;
    uint32_t stored;
    uint32_t declared;
    bool possible;
  } cases[] = {
      {false, 10, 10, true},        {false, 10, 11, false},          {false, 10, 9, false},
      {false, 0, 0, true},          {true, 8, 0, true},              {true, 1000, 1000 * 1032, true},
      {true, 1000, 1000 * 1033 + 1032, false}, {true, 1000, 1u << 30, false},
      {true, 97209, 100000000, true},  // a hundred million zero bytes at zlib's best
      {true, 5, 0xFFFFFFFFu, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPossibleFileSize(c.compressed, c.stored, c.declared), c.possible)
        << c.compressed << " " << c.stored << " " << c.declared;
  }
}

}  // namespace
