// Creating the missing folders of a path logs exactly the folders it made, the full path always.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/file_phase.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "support/box_answerer.h"
#include "support/worker_state.h"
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

// The rollback log gets only the folders made now: one that was there before is in the final log, for
// the uninstaller to remove when empty, but a failed installation never removes it.
TEST_F(CreateFolderPathTest, FoldersThatWereThereAreNeverRolledBack) {
  ASSERT_TRUE(CreateDirectoryA(base_.c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA((base_ + "\\a").c_str(), nullptr));
  SetUpLogState();
  ASSERT_TRUE(CreateRollbackLog());
  ASSERT_EQ(CreateFolderPath((base_ + "\\a").c_str(), nullptr), 0u);
  ASSERT_EQ(CreateFolderPath((base_ + "\\a\\b").c_str(), nullptr), 0u);
  EXPECT_EQ(ReadRollbackLogBody(), "a," + base_ + "\\a\\b\n");
  const std::vector<std::string> in_memory = LoggedLines();
  EXPECT_NE(std::find(in_memory.begin(), in_memory.end(), "a," + base_ + "\\a\n"), in_memory.end());
  TearDownLogState();
}

// A folder the log could not name, or that is no full path, is asked about before anything is made.
TEST_F(CreateFolderPathTest, FoldersTheLogCannotNameAreRefusedBeforeAnythingIsMade) {
  g_package.setup_caption = (char*)"Test Setup";
  const std::string cases[] = {base_ + "\\a,b", base_ + "\\a\\..\\b", base_ + "\\NUL\\b", "tlv_relative\\b",
                               base_ + "\\a\\.\\b"};
  for (const std::string& folder : cases) {
    BoxAnswerer answer("Test Setup", IDNO);
    EXPECT_NE(CreateFolderPath(folder.c_str(), nullptr), 0u) << folder;
    EXPECT_NE(answer.Text(), "") << folder;
    EXPECT_FALSE(FolderExists(base_)) << folder << ": nothing was made";
    EXPECT_FALSE(FolderExists("tlv_relative")) << folder;
    EXPECT_TRUE(LoggedLines().empty()) << folder;
  }
  g_package.setup_caption = nullptr;
}

}  // namespace
