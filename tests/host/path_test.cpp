/*
 * Checks the path helpers against tables of inputs and expected outputs. The helpers covered are
 * the file-name pointer, the base name without its last extension, the parent folder, removal of a
 * trailing separator, joining a folder and a name, and validation of drive and share paths.
 * Helpers that return a new heap string are wrapped in Take, which copies the text and then frees
 * it, so no case leaves an allocation behind.
 */
#include "base/path.h"

#include <gtest/gtest.h>

#include <string>

#include "base/memory.h"

namespace {

// The text of a new heap string, which it frees; "<null>" for none.
std::string Take(char* text) {
  // A null return becomes the marker text so it can still be compared with EXPECT_EQ; FreeMemory
  // is reached whether or not the text is null.
  std::string result = text ? text : "<null>";
  FreeMemory(text);
  return result;
}

// One input path and the text a helper should give for it, both pointing at string literals.
struct PathCase {
  const char* path;
  const char* expected;
};

TEST(PathParts, FileNameBaseNameAndParent) {
  const char* path = "C:\\x\\setup.exe";
  // Comparing pointers checks that FileNamePart returns the address just after the last backslash:
  // in "C:\x\setup.exe", offset 5 is the 's'.
  EXPECT_EQ(FileNamePart(path), path + 5);  // a pointer into the text, not a copy
  EXPECT_STREQ(FileNamePart("setup.exe"), "setup.exe");

  // Only the last extension is removed, so "setup.tar.gz" keeps ".tar". A name that starts with a
  // dot is all extension, and a path ending in a separator has an empty last part, so both of
  // those give an empty base name.
  PathCase base_names[] = {
      {"C:\\x\\setup.tar.gz", "setup.tar"},
      {"C:\\x.d\\setup", "setup"},  // a dot in a folder is not an extension
      {"setup", "setup"},
      {".hidden", ""},
      {"C:\\x\\", ""},
  };
  for (const PathCase& c : base_names) EXPECT_EQ(Take(BaseName(c.path)), c.expected) << c.path;

  // The parent is what comes before the last separator once a trailing one is set aside, so "C:\"
  // gives "C:". A name with no separator at all comes back whole rather than as empty text.
  PathCase parents[] = {
      {"C:\\x\\y", "C:\\x"},
      {"C:\\x\\", "C:\\x"},
      {"C:\\", "C:"},
      {"name", "name"},
  };
  for (const PathCase& c : parents) EXPECT_EQ(Take(ParentFolder(c.path)), c.expected) << c.path;
}

// Exactly one separator of either kind is removed per call: a doubled backslash keeps one, and
// empty text stays empty.
TEST(StripTrailingSeparator, RemovesOneBackslashOrSlash) {
  PathCase cases[] = {
      {"C:\\x\\", "C:\\x"}, {"C:\\x/", "C:\\x"}, {"C:\\x\\\\", "C:\\x\\"}, {"C:\\x", "C:\\x"}, {"", ""},
  };
  for (const PathCase& c : cases) {
    std::string path = c.path;
    // &path[0] hands the helper a writable buffer that it shortens in place. The check therefore
    // uses EXPECT_STREQ, which stops at the first terminator, rather than comparing the
    // std::string, whose size does not change.
    StripTrailingSeparator(&path[0]);
    EXPECT_STREQ(path.c_str(), c.expected) << c.path;
  }
}

// A trailing separator on the folder and one leading backslash on the name are both dropped, then
// a single backslash joins them. For example, "C:\Dir\" plus "\" drops both separators and is left
// with an empty name. An empty, null or lone-backslash name gives the folder alone.
TEST(JoinPath, JoinsWithOneBackslash) {
  struct Case {
    const char* folder;
    const char* name;
    const char* expected;
  } cases[] = {
      {"C:\\Dir\\", "\\file.txt", "C:\\Dir\\file.txt"},
      {"C:\\Dir", "file.txt", "C:\\Dir\\file.txt"},
      {"C:\\Dir/", "file.txt", "C:\\Dir\\file.txt"},
      {"C:\\Dir", "D:\\x", "D:\\x"},  // a name with a drive stands alone
      {"C:\\Dir", "", "C:\\Dir"},
      {"C:\\Dir\\", "\\", "C:\\Dir"},
      {"C:\\Dir", nullptr, "C:\\Dir"},
      {"C:\\Dir", "\\\\a", "C:\\Dir\\\\a"},  // only one leading backslash is dropped
      {"C:\\", "a\\b", "C:\\a\\b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Take(JoinPath(c.folder, c.name)), c.expected) << c.folder << " + " << c.name;
  }
}

// A valid path is either a letter, a colon and optional backslash-separated parts, or two
// backslashes followed by a server name and a share name. Slashes, doubled separators inside the
// path, a second colon and the characters | ? * < > all make it invalid, and null and empty input
// are reported invalid as well.
TEST(IsValidFullPath, AcceptsDrivePathsAndShares) {
  struct Case {
    const char* path;
    bool valid;
  } cases[] = {
      {"C:", true},
      {"C:\\", true},
      {"c:\\Program Files", true},
      {"C:\\a\\b\\", true},
      {"\\\\server\\share", true},
      {"\\\\server\\share\\dir", true},
      {nullptr, false},
      {"", false},
      {"C:relative", false},
      {"relative\\x", false},
      {"\\x", false},
      {"1:\\x", false},
      {"CC:\\x", false},
      {"C:\\a:b", false},
      {"C:\\a\\\\b", false},
      {"C:\\a|b", false},
      {"C:\\a?", false},
      {"C:\\a*", false},
      {"C:/a", false},
      {"C:\\<a>", false},
      {"\\\\server", false},
      {"\\\\server\\", false},
      {"\\\\\\share", false},
      {"\\\\server\\share\\\\x", false},
      {"\\\\server\\share:x", false},
      {"\\\\:s\\share", false},
  };
  for (const auto& c : cases) {
    // The message puts a marker in place of the null path, so a failing case can still be
    // identified.
    EXPECT_EQ(IsValidFullPath(c.path), c.valid) << (c.path ? c.path : "<null>");
  }
}

}  // namespace
