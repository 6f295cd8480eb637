// From [[files]] entries to file groups: which files a source takes, the
// order they are written in, and the names and sizes a package cannot hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "file_collection.h"
#include "glob_pattern.h"
#include "test_support.h"

namespace {

const char kHeader[] =
    "name = \"Demo\"\nshort_name = \"Demo\"\ninstall_path = 'C:\\Demo'\n";

// In these cases * stays within one path segment, ** crosses segments, ? matches exactly one
// character, and brackets match a set or range. *.TXT against read.me.txt shows that matching
// ignores case.
TEST(GlobPattern, MatchesLikeTheDocsSay) {
  struct Case {
    const char* pattern;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"*.txt", "a.txt", true},          {"*.txt", "sub/a.txt", false},
      {"**/*.txt", "a.txt", true},       {"**/*.txt", "x/y/a.txt", true},
      {"sub/**", "sub/x/y", true},       {"?.dll", "a.dll", true},
      {"?.dll", "ab.dll", false},        {"[ab]*.ini", "b1.ini", true},
      {"[a-c].ini", "d.ini", false},     {"*.TXT", "read.me.txt", true},
      {"docs/*/index.htm", "docs/en/index.htm", true},
      {"docs/*/index.htm", "docs/en/x/index.htm", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(tlvbuild::MatchGlob(test.pattern, test.path), test.matches) << test.pattern << " ~ " << test.path;
  }
}

// Entries from all groups are flattened in the order the groups come.
struct Listed {
  std::vector<std::string> entries;  // "depth:name" or "depth:name/"
  tlvbuild::Diagnostics diagnostics;
};

// Parses the header plus files. If the project does not parse, it returns only the diagnostics and
// no entries. Otherwise each entry becomes "depth:name", with a trailing '/' for folders.
Listed Collect(const tlvtest::ScratchFolder& folder, const std::string& files) {
  Listed listed;
  auto project = tlvtest::ParseProject(folder, std::string(kHeader) + files, listed.diagnostics);
  if (!project) return listed;
  const auto groups = tlvbuild::CollectFiles(*project, listed.diagnostics);
  for (const auto& group : groups) {
    for (const auto& entry : group.entries) {
      listed.entries.push_back(std::to_string(entry.depth) + ":" + entry.name +
                               (entry.kind == tlv::EntryKind::Folder ? "/" : ""));
    }
  }
  return listed;
}

TEST(FileCollection, WritesFilesBeforeSubfoldersInCaseBlindOrder) {
  tlvtest::ScratchFolder folder;
  for (const char* file : {"app/b.txt", "app/A.txt", "app/Zed/z.txt", "app/docs/c.txt", "app/docs/deep/d.txt"}) {
    folder.Write(file, std::string(file));
  }
  // Write only makes files, so the empty folder is created here.
  std::filesystem::create_directories(folder.path() / "app" / "empty");
  const Listed listed = Collect(folder, "[[files]]\nsource = \"app\"\n");
  ASSERT_TRUE(listed.diagnostics.empty()) << listed.diagnostics.Format();
  EXPECT_EQ(listed.entries, (std::vector<std::string>{"0:A.txt", "0:b.txt", "0:docs/", "1:c.txt", "1:deep/",
                                                      "2:d.txt", "0:empty/", "0:Zed/", "1:z.txt"}));
}

// Paths are kept below the pattern's fixed part src/docs: en/b.txt becomes "0:en/" then "1:b.txt".
// The "old" exclude drops c.txt, *.txt skips b.htm, and the second entry adds b.htm alone at depth
// 0.
TEST(FileCollection, PatternsKeepPathsBelowTheirFixedPartAndHonourExcludes) {
  tlvtest::ScratchFolder folder;
  for (const char* file : {"src/docs/a.txt", "src/docs/en/b.txt", "src/docs/en/b.htm", "src/docs/old/c.txt"}) {
    folder.Write(file, "x");
  }
  const Listed listed =
      Collect(folder, "[[files]]\nsource = \"src/docs/**/*.txt\"\nexclude = [\"old\"]\n"
                      "[[files]]\nsource = \"src/docs/en/b.htm\"\n");
  ASSERT_TRUE(listed.diagnostics.empty()) << listed.diagnostics.Format();
  EXPECT_EQ(listed.entries, (std::vector<std::string>{"0:a.txt", "0:en/", "1:b.txt", "0:b.htm"}));
}

// One bad fixture: the test name, the files to create, the [[files]] text, and a piece of the
// expected problem message.
struct BadFiles {
  const char* name;
  std::vector<const char*> files;
  std::string entry;
  const char* problem;
};

class FileCollectionErrors : public testing::TestWithParam<BadFiles> {};

// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const BadFiles& bad, std::ostream* out) { *out << bad.name; }

TEST_P(FileCollectionErrors, PointAtTheFilesEntry) {
  tlvtest::ScratchFolder folder;
  for (const char* file : GetParam().files) folder.Write(file, "x");
  // Counts the files that really exist, because some names cannot be created or collapse into one
  // file on this file system.
  std::size_t written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
    written += entry.is_regular_file() ? 1 : 0;
  }
  // Windows itself refuses some of these names, or takes two of them for one.
  if (written < GetParam().files.size()) GTEST_SKIP() << "this file system cannot hold the fixture";
  const Listed listed = Collect(folder, GetParam().entry);
  ASSERT_EQ(listed.diagnostics.size(), 1u) << listed.diagnostics.Format();
  EXPECT_EQ(listed.diagnostics.list()[0].where.line, 4);
  EXPECT_NE(listed.diagnostics.list()[0].problem.find(GetParam().problem), std::string::npos)
      << listed.diagnostics.Format();
  EXPECT_FALSE(listed.diagnostics.list()[0].fix.empty());
}

// The case names become the test-name suffixes.
INSTANTIATE_TEST_SUITE_P(
    EachKind, FileCollectionErrors,
    testing::Values(
        BadFiles{"MissingFolder", {}, "[[files]]\nsource = \"nowhere\"\n", "does not exist"},
        BadFiles{"PatternWithoutMatch", {"app/a.txt"}, "[[files]]\nsource = \"app/*.dll\"\n", "matches no file"},
        BadFiles{"CommaInName", {"app/a,b.txt"}, "[[files]]\nsource = \"app\"\n", "holds a comma"},
        BadFiles{"NamesOnlyCaseApart", {"app/Read.txt", "app/read.txt"}, "[[files]]\nsource = \"app\"\n",
                 "which Windows takes for the same name"},
        BadFiles{"NameWindowsRefuses", {"app/what?.txt"}, "[[files]]\nsource = \"app\"\n",
                 "which Windows does not allow"},
        BadFiles{"SameFileTwice", {"app/a.txt", "more/a.txt"}, "[[files]]\nsource = [\"app\", \"more\"]\n",
                 "comes twice"}),
    [](const testing::TestParamInfo<BadFiles>& info) { return std::string(info.param.name); });

TEST(FileCollection, RefusesFilesOf4GiBOrMore) {
  tlvtest::ScratchFolder folder;
  const std::string path = folder.Write("big/huge.bin", "");
  std::error_code error;
  std::filesystem::resize_file(path, 0x100000000ULL, error);  // sparse: takes no disk space
  if (error) GTEST_SKIP() << "cannot make a sparse 4 GiB file here: " << error.message();
  folder.Write("big/small.bin", "x");
  const Listed listed = Collect(folder, "[[files]]\nsource = \"big\"\n");
  ASSERT_EQ(listed.diagnostics.size(), 1u) << listed.diagnostics.Format();
  EXPECT_NE(listed.diagnostics.list()[0].problem.find("below 4 GiB"), std::string::npos);
}

// The first group puts bin\tool.exe and readme.txt under %InstallPath%. Each second entry either
// lands on one of those places, through another spelling or case, or goes elsewhere.
TEST(FileCollection, RefusesTwoGroupsThatPutAFileInTheSamePlace) {
  tlvtest::ScratchFolder folder;
  for (const char* file : {"app/bin/tool.exe", "app/readme.txt", "extra/TOOL.exe", "extra/readme.txt"}) {
    folder.Write(file, "x");
  }
  struct Case {
    const char* second;  // the second [[files]] entry, which starts on line 6
    const char* clash;   // "" when nothing clashes
  };
  const Case cases[] = {
      {"[[files]]\nsource = \"extra/readme.txt\"\n", "\"readme.txt\" goes to \"%InstallPath%\""},
      // Another spelling of the same folder, and a name apart only in case.
      {"[[files]]\nsource = \"extra/TOOL.exe\"\ndestination = 'Bin/'\n", "\"TOOL.exe\" goes to \"%InstallPath%\\Bin\""},
      {"[[files]]\nsource = \"extra/readme.txt\"\ndestination = 'docs'\n", ""},
  };
  for (const Case& test : cases) {
    const Listed listed = Collect(folder, std::string("[[files]]\nsource = \"app\"\n") + test.second);
    // An empty clash text means this case must produce no diagnostic at all.
    if (*test.clash == '\0') {
      EXPECT_TRUE(listed.diagnostics.empty()) << listed.diagnostics.Format();
      continue;
    }
    ASSERT_EQ(listed.diagnostics.size(), 1u) << test.second << listed.diagnostics.Format();
    const tlvbuild::Diagnostic& found = listed.diagnostics.list()[0];
    EXPECT_EQ(found.where.line, 6);
    EXPECT_NE(found.problem.find(test.clash), std::string::npos) << found.problem;
    // The message must also name the first group by its line.
    EXPECT_NE(found.problem.find("group of line 4"), std::string::npos) << found.problem;
  }
}

}  // namespace
