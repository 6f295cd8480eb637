// Creating the missing folders of a path logs exactly the folders it made, the full path always.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "install/file_phase.h"
#include "log/install_log.h"
#include "support/test_files.h"

namespace {

std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < g_log.install_log.Count(); ++i) lines.push_back(g_log.install_log.Get(i));
  return lines;
}

class CreateFolderPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = TempFolder() + "\\tlv_cfp";
    Remove();
    ReleaseInstallLog();
  }
  void TearDown() override {
    Remove();
    ReleaseInstallLog();
  }
  void Remove() {
    for (const char* sub : {"\\a\\b", "\\a", ""}) RemoveDirectoryA((base_ + sub).c_str());
  }
  std::string base_;
};

TEST_F(CreateFolderPathTest, LogsTheFoldersItMadeAndTheFullPath) {
  ASSERT_EQ(CreateFolderPath((base_ + "\\a\\b\\").c_str(), nullptr), 0u);
  EXPECT_NE(GetFileAttributesA((base_ + "\\a\\b").c_str()), INVALID_FILE_ATTRIBUTES);
  const std::vector<std::string> made = {"a," + base_ + "\n", "a," + base_ + "\\a\n", "a," + base_ + "\\a\\b\n"};
  EXPECT_EQ(LoggedLines(), made);

  // All there already: only the full path is logged, for the uninstaller.
  ReleaseInstallLog();
  ASSERT_EQ(CreateFolderPath((base_ + "\\a\\b").c_str(), nullptr), 0u);
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"a," + base_ + "\\a\\b\n"});
}

TEST_F(CreateFolderPathTest, ADriveRootAloneCreatesAndLogsNothing) {
  for (const char* root : {"C:\\", "D:\\"}) {
    EXPECT_EQ(CreateFolderPath(root, nullptr), 0u) << root;
    EXPECT_TRUE(LoggedLines().empty()) << root;
  }
}

}  // namespace
