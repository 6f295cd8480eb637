// Special folders of the shell, through the functions looked up from shell32, with and without the
// optional ones that older systems lack.
#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "support/test_files.h"
#include "system/library_loader.h"
#include "system/shell_folders.h"
#include "system/system_facts.h"

namespace {

// Each test runs twice: once with every function looked up from shell32, and once with the two
// optional ones cleared so that the fallback path is taken.
class ShellFoldersTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter: whether the optional functions are there (later systems) or not (older ones).
  void SetUp() override {
    ASSERT_TRUE(LoadShellFolderFunctions());
    // The looked-up table is copied before the optional entries are cleared, because g_system is
    // global and TearDown must give the next test the full table back.
    loaded_ = g_system.shell;
    if (!GetParam()) {
      g_system.shell.get_folder_location = nullptr;
      g_system.shell.get_special_folder_path = nullptr;
    }
  }
  // Restoring here also covers a test that stopped on a failed assertion.
  void TearDown() override { g_system.shell = loaded_; }

  ShellFolderFunctions loaded_;
};

TEST_P(ShellFoldersTest, GivesTheSystemsPathOfEveryFolderTheInstallerUses) {
  const int folders[] = {CSIDL_PROGRAMS,         CSIDL_DESKTOPDIRECTORY, CSIDL_STARTUP,
                         CSIDL_COMMON_PROGRAMS,  CSIDL_COMMON_DESKTOPDIRECTORY,
                         CSIDL_APPDATA,          CSIDL_COMMON_APPDATA,   CSIDL_PROGRAM_FILES,
                         CSIDL_SYSTEM,           CSIDL_WINDOWS,          CSIDL_FONTS};
  for (int folder : folders) {
    char expected[MAX_PATH] = "";
    // The shell's own answer, with creation asked for, is the reference every lookup must equal.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, expected, folder, TRUE)) << folder;
    char path[kShellPathSize];
    // Filling the buffer with 'x' makes a missing terminator show up as a mismatch instead of
    // passing by chance.
    memset(path, 'x', sizeof(path));
    EXPECT_TRUE(GetShellFolderPath(path, folder)) << folder;
    EXPECT_STREQ(path, expected) << folder;
    EXPECT_TRUE(FolderExists(path)) << path;

    void* item_list = nullptr;
    // The item list must lead back to the same path through the shell, and it is the caller's to
    // free with CoTaskMemFree.
    ASSERT_TRUE(GetShellFolderItemList(folder, &item_list)) << folder;
    char from_list[MAX_PATH] = "";
    EXPECT_TRUE(SHGetPathFromIDListA((LPCITEMIDLIST)item_list, from_list));
    EXPECT_STREQ(from_list, expected) << folder;
    CoTaskMemFree(item_list);
  }
}

TEST_P(ShellFoldersTest, AFolderThatIsNotThereYetIsCreated) {
  char path[kShellPathSize];
  ASSERT_TRUE(GetShellFolderPath(path, CSIDL_COMMON_TEMPLATES));
  // RemoveDirectoryA only removes an empty folder, so a folder with contents stops the test here.
  ASSERT_TRUE(RemoveDirectoryA(path)) << path << " must be empty for this test";
  ASSERT_FALSE(FolderExists(path));
  char again[kShellPathSize];
  // The fallback path of older systems has no way to ask for creation.
  if (GetParam()) {
    EXPECT_TRUE(GetShellFolderPath(again, CSIDL_COMMON_TEMPLATES));
    EXPECT_STREQ(again, path);
    EXPECT_TRUE(FolderExists(path));
  }
  // The folder is made again in both runs so that later runs and other tests find it.
  CreateDirectoryA(path, nullptr);
}

TEST_P(ShellFoldersTest, AnUnknownFolderGivesNothing) {
  char path[kShellPathSize] = "stale";
  // 0x7E is not a folder the shell knows, so the lookup fails; the buffer's old text must be
  // emptied and the item list pointer set to null.
  EXPECT_FALSE(GetShellFolderPath(path, 0x7E));
  EXPECT_STREQ(path, "");
  void* item_list = &path;
  EXPECT_FALSE(GetShellFolderItemList(0x7E, &item_list));
  EXPECT_EQ(item_list, nullptr);
}

// The instances are named Present and Absent after whether the optional functions are kept.
INSTANTIATE_TEST_SUITE_P(OptionalFunctions, ShellFoldersTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Present" : "Absent";
                         });

}  // namespace
