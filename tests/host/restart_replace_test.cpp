/*
 * Tests two helpers for replacing files at restart. IsShortFileName tells whether a path's last
 * part fits the form of up to eight characters with an optional extension of up to three.
 * InsertRenameLine adds a line at the end of the rename section of a text, creating a header when
 * there is no such section.
 */
#include "system/restart_replace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(RestartReplace, ShortFileNamesAreTheOldEightDotThreeForm) {
  // Only the last part of the path counts: a long folder name with a short file name passes, and a
  // name with two dots fails even when every part is short.
  struct Case {
    const char* path;
    bool is_short;
  } cases[] = {
      {"C:\\Windows\\setup.exe", true},   {"C:\\Tool\\application.exe", false},
      {"C:\\a\\12345678.abc", true},      {"C:\\a\\123456789.abc", false},
      {"C:\\a\\tool.html", false},        {"C:\\a\\tool.tar.gz", false},
      {"C:\\Long Folder Name\\a.b", true}, {"C:\\a\\12345678", true},
      {"C:\\a\\123456789", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsShortFileName(c.path), c.is_short) << c.path;
}

std::string Insert(const std::string& before, const std::string& line) {
  // The buffer holds the old text, the line, kRenameHeaderRoom bytes for a header that may be
  // added, and a terminator, all zeroed. InsertRenameLine edits the buffer in place and returns
  // the new length.
  std::vector<char> buffer(before.size() + line.size() + kRenameHeaderRoom + 1, 0);
  memcpy(buffer.data(), before.data(), before.size());
  uint32_t size = InsertRenameLine(buffer.data(), (uint32_t)before.size(), line.c_str());
  return std::string(buffer.data(), size);
}

TEST(RestartReplace, RenameLinesJoinTheEndOfTheRenameSection) {
  const std::string line = "\r\nC:\\TOOL\\SETUP.EXE=C:\\TEMP\\TLV1.TMP";
  struct Case {
    const char* before;
    std::string after;
  } cases[] = {
      {"", "[Rename]" + line},
      {"[boot]\r\nx=1\r\n", "[boot]\r\nx=1\r\n\r\n[Rename]" + line},
      {"x=1", "x=1[Rename]" + line},
      {"[rename]\r\nNUL=C:\\A.TMP\r\n\r\n[boot]\r\n",
       "[rename]\r\nNUL=C:\\A.TMP" + line + "\r\n\r\n[boot]\r\n"},
      {"[boot]\r\n[Rename]\r\nNUL=C:\\A.TMP\r\n", "[boot]\r\n[Rename]\r\nNUL=C:\\A.TMP" + line + "\r\n"},
      {"[Rename]", "[Rename]" + line},
      {"[Rename]\r\n\r\n", "[Rename]" + line + "\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Insert(c.before, line), c.after) << c.before;
}

}  // namespace
