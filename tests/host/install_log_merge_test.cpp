// Installing over an earlier version of the same product: the final log keeps what only the earlier
// version made, once, in an order that the uninstaller (last line first) undoes completely.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/columns.h"
#include "log/install_log.h"
#include "package/package_state.h"

namespace {

// The earlier version's four header lines: banner, full name, short name and a fourth line. Its
// full name differs from the "Tool 2.0" set in SetUp, yet the upgrade test still merges it.
const char kHeader1[] = "=== Tolvane log file ===\nTool 1.0\nTool\n0,0x0,0x0,0x0,0x0,Arial,0x0,Arial,0x0\n";
// With three fields after the letter, this key line does not count as a container in
// ExpectUndoesCompletely, which treats only two-field key lines as containers.
const char kUninstallKey[] = "e,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool,1";

// Splits on line feeds; a trailing line feed adds no empty last line, and a carriage return stays
// inside its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Ends every line, the last one too, with a line feed, because each entry in the in-memory log
// carries its own line end.
std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Each log entry already ends in its line feed, so joining the entries rebuilds the file text.
std::string LogText() {
  std::string text;
  for (int i = 0; i < g_log.install_log.Count(); ++i) text += g_log.install_log.Get(i);
  return text;
}

std::string Upper(std::string text) {
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  for (char& c : text) c = (char)toupper((unsigned char)c);
  return text;
}

// Skips the letter and its comma, then upper-cases each field so comparisons ignore letter case,
// e.g. "c,1,Software\\Maker\\Tool,Version" gives {"1", "SOFTWARE\\MAKER\\TOOL", "VERSION"}.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line.substr(2));
  for (std::string field; std::getline(in, field, ',');) fields.push_back(Upper(field));
  return fields;
}

// rfind starting at position 0 can only match at the very start.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

// Whether the line names something inside the folder or key that the container line names.
bool LiesInside(const std::string& line, const std::string& container) {
  std::vector<std::string> item = Fields(line), outer = Fields(container);
  if (item.empty() || outer.empty()) return false;
  // For a folder line, the trailing backslash keeps a sibling such as C:\Tool2 out of C:\Tool;
  // registry lines never lie in a folder.
  if (container[0] == 'a') {
    return line[0] != 'c' && line[0] != 'e' && StartsWith(item[0], outer[0] + "\\");
  }
  if (line[0] != 'c' && line[0] != 'e') return false;
  // Registry lines must share the root field. A value line on exactly the key counts as inside it,
  // as does any key or value line under key plus backslash.
  if (item.size() < 2 || outer.size() < 2 || item[0] != outer[0]) return false;
  return (line[0] == 'c' && item[1] == outer[1]) || StartsWith(item[1], outer[1] + "\\");
}

// The uninstaller undoes the body from its last line: every folder and every key that is removed only
// when empty must come before everything inside it, and no line may come twice.
void ExpectUndoesCompletely(const std::vector<std::string>& body) {
  // Compares every pair, so the cost is quadratic in the body length, which is fine for these
  // short logs.
  for (size_t i = 0; i < body.size(); ++i) {
    for (size_t j = 0; j < body.size(); ++j) {
      if (i != j) {
        // The comparison is in upper case, so "c:\tool\TOOL.EXE" and "C:\Tool\tool.exe" count as
        // the same line.
        EXPECT_NE(Upper(body[i]), Upper(body[j])) << "twice: " << body[i];
      }
      // A container at index i is undone after every line below it. A line it holds that sits
      // above it (j < i) would still be present when the container is removed, so that order
      // fails.
      bool container = body[i][0] == 'a' || (body[i][0] == 'e' && Fields(body[i]).size() == 2);
      if (container && j < i && LiesInside(body[j], body[i])) {
        ADD_FAILURE() << body[j] << " is undone after " << body[i] << ", which holds it";
      }
    }
  }
}

// Drops the four header lines, leaving the action lines the uninstaller walks.
std::vector<std::string> Body(const std::string& text) {
  std::vector<std::string> lines = Lines(text);
  return std::vector<std::string>(lines.begin() + 4, lines.end());
}

class InstallLogMergeTest : public ::testing::Test {
 protected:
  // The registered paths are standard folders a line may not name; the refusal test depends on
  // "C:\Program Files" being among them.
  void SetUp() override {
    ASSERT_TRUE(CreateColumnList());
    ClearInstallLog();
    g_package.folder_macro_paths.Create(4);
    g_package.folder_macro_paths.Append("C:\\Program Files");
    g_package.folder_macro_paths.Append("C:\\Users\\Ann\\Desktop");
    // The product names live in g_package, which other tests share, so they are saved here and put
    // back in TearDown.
    saved_full_ = g_package.full_product_name;
    saved_short_ = g_package.short_product_name;
    g_package.full_product_name = (char*)"Tool 2.0";
    g_package.short_product_name = (char*)"Tool";
  }
  void TearDown() override {
    ClearInstallLog();
    g_package.folder_macro_paths.Destroy();
    g_package.full_product_name = saved_full_;
    g_package.short_product_name = saved_short_;
    DestroyColumnList();
  }
  // The new installation's in-memory log: its header, then the action lines as the phases log them.
  void LogNewInstallation(const std::vector<std::string>& body) {
    // RecordLogLine takes the letter apart from the text after "x,". A null result means the line
    // was refused, which would silently shorten the expected log.
    RecordLogHeader();
    for (const std::string& line : body) ASSERT_NE(RecordLogLine(line[0], line.c_str() + 2, false), nullptr) << line;
  }
  // Taking a copy gives MergeEarlierLog a writable, null-terminated buffer, even for an empty
  // text, without touching the caller's string.
  bool Merge(std::string earlier) { return MergeEarlierLog(&earlier[0]); }

  char* saved_full_ = nullptr;
  char* saved_short_ = nullptr;
};

// Version 2's body in the order the install phases log it; the merge tests compare against these
// ten lines.
const std::vector<std::string> kVersion2 = {
    "a,C:\\Tool",
    "b,C:\\Tool\\tool.exe",
    "b,C:\\Tool\\new.dll",
    "b,C:\\Tool\\uninst.exe",
    "b,C:\\Tool\\uninst.log",
    "h,C:\\Users\\Ann\\Desktop\\Tool.lnk",
    "e,1,Software\\Maker\\Tool",  // Software\Maker is there already: the registry phase leaves it out
    "c,1,Software\\Maker\\Tool,Version",
    "d,C:\\Tool\\tool.exe,/cleanup,C:\\Tool,1,1,0",
    kUninstallKey,
};

TEST_F(InstallLogMergeTest, AnUpgradeKeepsWhatOnlyTheEarlierVersionMadeInAnOrderThatUndoesIt) {
  LogNewInstallation(kVersion2);
  // The earlier log repeats old.dll and spells tool.exe in other letters; the merged result must
  // hold each once.
  const std::string earlier = std::string(kHeader1) +
                              "a,C:\\Tool\n"
                              "b,c:\\tool\\TOOL.EXE\n"  // the same file in other letters: once, where version 2 put it
                              "b,C:\\Tool\\old.dll\n"
                              "a,C:\\Tool\\plugins\n"
                              "b,C:\\Tool\\plugins\\old.plg\n"
                              "b,C:\\Tool\\old.dll\n"
                              "b,C:\\Tool\\uninst.exe\n"
                              "b,C:\\Tool\\uninst.log\n"
                              "h,C:\\Users\\Ann\\Desktop\\Old Tool.lnk\n"
                              "e,1,Software\\Maker\n"
                              "e,1,Software\\Maker\\Tool\n"
                              "c,1,Software\\Maker\\Tool,Version\n"
                              "c,1,Software\\Maker\\Tool,Old option\n"
                              "e,0,.oldtool,1\n"
                              "d,C:\\Tool\\tool.exe,/cleanup,C:\\Tool,1,1,0\n" +
                              kUninstallKey + "\n";
  ASSERT_TRUE(Merge(earlier));
  // No header line contains the pair "a,", so the header ends where the first folder line begins.
  const std::string header2 = LogText().substr(0, LogText().find("a,"));
  EXPECT_EQ(Lines(header2)[1], "Tool 2.0");
  // Earlier-only lines keep their earlier order and come first. Folders and keys both versions
  // made stay there, ahead of their contents. Version 2's lines follow, so the uninstaller meets
  // them first.
  EXPECT_EQ(LogText(), header2 + Join({
                                     // What version 1 alone made, and the folders and keys both made.
                                     "a,C:\\Tool",
                                     "b,C:\\Tool\\old.dll",
                                     "a,C:\\Tool\\plugins",
                                     "b,C:\\Tool\\plugins\\old.plg",
                                     "h,C:\\Users\\Ann\\Desktop\\Old Tool.lnk",
                                     "e,1,Software\\Maker",
                                     "e,1,Software\\Maker\\Tool",
                                     "c,1,Software\\Maker\\Tool,Old option",
                                     "e,0,.oldtool,1",
                                     // Version 2, undone first: its uninstall key and program lead.
                                     "b,C:\\Tool\\tool.exe",
                                     "b,C:\\Tool\\new.dll",
                                     "b,C:\\Tool\\uninst.exe",
                                     "b,C:\\Tool\\uninst.log",
                                     "h,C:\\Users\\Ann\\Desktop\\Tool.lnk",
                                     "c,1,Software\\Maker\\Tool,Version",
                                     "d,C:\\Tool\\tool.exe,/cleanup,C:\\Tool,1,1,0",
                                     kUninstallKey,
                                 }));
  ExpectUndoesCompletely(Body(LogText()));
}

TEST_F(InstallLogMergeTest, LinesTheUninstallerWouldRefuseAreNotCarriedOver) {
  LogNewInstallation(kVersion2);
  const std::string before = LogText();
  // Each of these lines is dropped on its own; the merge still succeeds and the log stays exactly
  // as before.
  ASSERT_TRUE(Merge(std::string(kHeader1) +
                    "b,tool.exe\n"                          // relative
                    "a,C:\\Program Files\n"                 // a standard folder
                    "a,C:\\\n"                              // a drive
                    "b,C:\\Tool\\..\\..\\Windows\\x.dll\n"  // a step up
                    "e,1,\n"                                // a root
                    "c,9,Software\\Maker,x\n"               // no root
                    "e,2,\\\\\n"                            // only separators
                    "x,C:\\Tool\\what\n"                    // no letter of the log
                    "b,C:\\Tool\\cr.txt\r\n"                // a carriage return
                    "b,C:\\Tool\\tab\there\n"
                    "\n"
                    "b\n"
                    "=== Tolvane log file ===\n"));
  EXPECT_EQ(LogText(), before);
}

TEST_F(InstallLogMergeTest, ReinstallingKeepsEveryLineOnceAndSettles) {
  LogNewInstallation(kVersion2);
  const std::string first = LogText();
  // Merging a log into the same installation adds nothing, since every earlier line duplicates a
  // new one.
  ASSERT_TRUE(Merge(first));
  const std::string second = LogText();
  EXPECT_EQ(Body(second).size(), kVersion2.size());
  ExpectUndoesCompletely(Body(second));

  // A second reinstall over the merged log gives identical text, so repeated reinstalls never grow
  // the log.
  ClearInstallLog();
  LogNewInstallation(kVersion2);
  ASSERT_TRUE(Merge(second));
  EXPECT_EQ(LogText(), second);
}

TEST_F(InstallLogMergeTest, NoOtherTextIsMerged) {
  const std::string look = "0,0x0,0x0,0x0,0x0,Arial,0x0,Arial,0x0\n";
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"another product", "=== Tolvane log file ===\nOther 1.0\nOther\n" + look + "b,C:\\Tool\\old.dll\n"},
      {"the banner in other letters", "=== TOLVANE LOG FILE ===\nTool 1.0\nTool\n" + look + "b,C:\\Tool\\old.dll\n"},
      {"carriage returns", "=== Tolvane log file ===\r\nTool 1.0\r\nTool\r\n" + look + "b,C:\\Tool\\old.dll\r\n"},
      {"three header lines", "=== Tolvane log file ===\nTool 1.0\nTool\n"},
      {"a header line cut short", "=== Tolvane log file ===\nTool 1.0\nTool\n0,0x0"},
      {"nothing", ""},
      {"no line feed", "=== Tolvane log file ==="},
  };
  // Each case starts from a fresh new log. A refused merge returns false and leaves it byte for
  // byte unchanged: the banner is matched in its exact letters, and carriage returns or a short
  // header refuse the whole text.
  for (const Case& c : cases) {
    ClearInstallLog();
    LogNewInstallation(kVersion2);
    const std::string before = LogText();
    EXPECT_FALSE(Merge(c.text)) << c.what;
    EXPECT_EQ(LogText(), before) << c.what;
  }
}

TEST_F(InstallLogMergeTest, AnEmptyNewBodyStillGetsTheEarlierLines) {
  RecordLogHeader();
  ASSERT_TRUE(Merge(std::string(kHeader1) + "a,C:\\Tool\nb,C:\\Tool\\old.dll\n"));
  // With no new body lines, the earlier lines alone make up the body, in their earlier order.
  EXPECT_EQ(Body(LogText()), (std::vector<std::string>{"a,C:\\Tool", "b,C:\\Tool\\old.dll"}));
  // The merged log is the in-memory log: a line logged now finds the earlier ones.
  EXPECT_EQ(RecordLogLine('b', "C:\\TOOL\\OLD.DLL", false), nullptr);
}

}  // namespace
