/*
 * Tests the install log recorder. RecordLogLine turns a letter and a text into "letter,text\n",
 * appends it to g_log.install_log and returns it. It returns nullptr when the same letter and text
 * were already recorded, in any letter case, or when a folder line names a path in
 * g_package.folder_macro_paths. RecordLogHeader writes a banner, both product names and a look
 * line taken from g_package. Each fixture test starts and ends with ClearInstallLog, and the macro
 * path list lives only from SetUp to TearDown.
 */
#include "log/install_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/package_rules.h"
#include "log/install_log.h"
#include "package/package_state.h"

namespace {

// Joins the log's lines in stored order, so a test can compare the whole log text with one
// expected string.
std::string LogText() {
  std::string text;
  for (int i = 0; i < g_log.install_log.Count(); ++i) text += g_log.install_log.Get(i);
  return text;
}

class InstallLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearInstallLog();
    // Three entries are appended. The null one stays in the list, so the standard-folder check
    // runs with an unresolved entry present.
    g_package.folder_macro_paths.Create(5);
    g_package.folder_macro_paths.Append("C:\\Program Files");
    g_package.folder_macro_paths.Append(nullptr);  // a macro that did not resolve
    g_package.folder_macro_paths.Append("C:\\Users\\Ann\\Desktop");
  }
  void TearDown() override {
    ClearInstallLog();
    g_package.folder_macro_paths.Destroy();
  }
};

TEST_F(InstallLogTest, LinesAreFormattedAndLoggedOnceWhateverTheLetterCase) {
  EXPECT_STREQ(RecordLogLine(kLogFolder, "C:\\Program Files\\Tool", true), "a,C:\\Program Files\\Tool\n");
  EXPECT_STREQ(RecordLogLine(kLogRegistryKey, "2,Software\\Tool", false), "e,2,Software\\Tool\n");
  // This text begins with the previous line's text and is still recorded, so only whole texts
  // count as the same.
  EXPECT_STREQ(RecordLogLine(kLogRegistryKey, "2,Software\\Tool\\Run,1", false), "e,2,Software\\Tool\\Run,1\n");
  // The second time, whatever the case, nothing is added: the first logging decided its fate.
  EXPECT_EQ(RecordLogLine('A', "c:\\program files\\TOOL", true), nullptr);
  EXPECT_EQ(RecordLogLine(kLogRegistryKey, "2,SOFTWARE\\tool", false), nullptr);
  // Another letter with the same path is another change.
  EXPECT_STREQ(RecordLogLine(kLogFile, "C:\\Program Files\\Tool", false), "b,C:\\Program Files\\Tool\n");
  // The log keeps the order and the spelling of each line as first recorded; the rejected repeats
  // leave no trace.
  EXPECT_EQ(LogText(),
            "a,C:\\Program Files\\Tool\n"
            "e,2,Software\\Tool\n"
            "e,2,Software\\Tool\\Run,1\n"
            "b,C:\\Program Files\\Tool\n");
}

TEST_F(InstallLogTest, StandardFoldersAreNeverLoggedForRemoval) {
  // The lower-case spelling still matches the listed "C:\\Program Files", so the standard-folder
  // comparison also ignores case.
  EXPECT_EQ(RecordLogLine(kLogFolder, "c:\\program files", true), nullptr);
  EXPECT_EQ(RecordLogLine(kLogFolder, "C:\\Users\\Ann\\Desktop", true), nullptr);
  // Only the folder itself is standard, not what lies inside it; and only folder lines ask.
  EXPECT_NE(RecordLogLine(kLogFolder, "C:\\Users\\Ann\\Desktop\\Tool", true), nullptr);
  EXPECT_NE(RecordLogLine(kLogFile, "C:\\Program Files", false), nullptr);
  // Only the folder inside the Desktop and the file line were recorded.
  EXPECT_EQ(g_log.install_log.Count(), 2);
}

// After 2000 distinct lines, a case-changed repeat of the last one is still caught, so the
// duplicate check holds for a large log.
TEST_F(InstallLogTest, ManyLinesStayDistinct) {
  char path[32];
  for (int i = 0; i < 2000; ++i) {
    snprintf(path, sizeof(path), "C:\\T\\f%d", i);
    ASSERT_NE(RecordLogLine(kLogFile, path, false), nullptr) << path;
  }
  EXPECT_EQ(RecordLogLine(kLogFile, "c:\\t\\F1999", false), nullptr);
  EXPECT_EQ(g_log.install_log.Count(), 2000);
}

TEST_F(InstallLogTest, HeaderHoldsBannerNamesAndLookLine) {
  // The test only overwrites plain fields and points the names at literals, so a shallow copy is
  // enough to put them back.
  PackageState saved = g_package;  // shallow: only plain fields are changed below
  g_package.full_product_name = (char*)"Tool";
  g_package.short_product_name = (char*)"Tool";  // the same text: both name lines are kept
  g_package.dialog_set = 20;
  g_package.palette_extra_colour = 0x00C88C00;
  g_package.header_colour = 0;
  g_package.page_body_colour = 0x01000000;
  g_package.frame_colour = 0xABCDEF;
  strcpy(g_package.title_font_face, "Tahoma");
  g_package.title_font_colour = 0x10;
  strcpy(g_package.body_font_face, "MS Sans Serif");
  g_package.body_font_colour = 0xFFFFFFFF;
  RecordLogHeader();
  std::string text = LogText();

  // Each changed field is restored before the check so later tests see the original package; the
  // font face arrays are copied back at their full size.
  g_package.full_product_name = saved.full_product_name;
  g_package.short_product_name = saved.short_product_name;
  g_package.dialog_set = saved.dialog_set;
  g_package.palette_extra_colour = saved.palette_extra_colour;
  g_package.header_colour = saved.header_colour;
  g_package.page_body_colour = saved.page_body_colour;
  g_package.frame_colour = saved.frame_colour;
  memcpy(g_package.title_font_face, saved.title_font_face, sizeof(saved.title_font_face));
  g_package.title_font_colour = saved.title_font_colour;
  memcpy(g_package.body_font_face, saved.body_font_face, sizeof(saved.body_font_face));
  g_package.body_font_colour = saved.body_font_colour;

  // Each colour is written in hex without leading zeros, so 0x00C88C00 becomes 0xC88C00 and 0
  // becomes 0x0. Identical full and short names still give two lines.
  EXPECT_EQ(text,
            "=== Tolvane log file ===\n"
            "Tool\n"
            "Tool\n"
            "1,0xC88C00,0x0,0x1000000,0xABCDEF,Tahoma,0x10,MS Sans Serif,0xFFFFFFFF\n");
}

// An empty text is a valid field; a comma, a line feed or a carriage return makes it invalid.
TEST(InstallLogFields, CommasAndLineBreaksCannotBeLogged) {
  EXPECT_TRUE(IsLogField("C:\\Program Files\\Tool\\read me.txt"));
  EXPECT_TRUE(IsLogField(""));
  EXPECT_FALSE(IsLogField("C:\\Tool\\a,b.txt"));
  EXPECT_FALSE(IsLogField("Software\\Tool\nb"));
  EXPECT_FALSE(IsLogField("value\r"));
}

TEST(InstallLogFields, FinalLogIsNamedAfterTheUninstaller) {
  struct Case {
    const char* folder;
    const char* uninstaller;
    const char* log;
  } cases[] = {
      {"C:\\Tool", "uninstall.exe", "C:\\Tool\\uninstall.log"},
      {"C:\\Tool\\", "remove", "C:\\Tool\\remove.log"},
      {"C:\\Tool", "un.inst.exe", "C:\\Tool\\un.inst.log"},
  };
  for (const Case& c : cases) {
    // The returned path is allocated and must go back through FreeMemory. A backslash is added
    // only when the folder lacks one, and only the last extension is replaced: "un.inst.exe" gives
    // "un.inst.log" and "remove" gives "remove.log".
    char* log = MakeFinalLogPath(c.folder, c.uninstaller);
    EXPECT_STREQ(log, c.log) << c.uninstaller;
    FreeMemory(log);
  }
}

}  // namespace
