// Existence tests against the real file system of the test's Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/memory.h"
#include "base/path.h"

namespace {

// Each test gets a folder in the temporary folder with one empty file in it, and that folder and
// file are removed afterwards.
class PathExistsTest : public ::testing::Test {
 protected:
  // A folder in the temporary folder holding one file.
  void SetUp() override {
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    folder_ = std::string(temp) + "tlv_path_test";
    file_ = folder_ + "\\file.txt";
    // The result is not checked, so a folder left over from an earlier run is reused;
    // CREATE_ALWAYS below then empties the file.
    CreateDirectoryA(folder_.c_str(), nullptr);
    HANDLE file = CreateFileA(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
  }
  void TearDown() override {
    DeleteFileA(file_.c_str());
    // The file goes first because RemoveDirectoryA only removes an empty folder.
    RemoveDirectoryA(folder_.c_str());
  }

  // The nearest existing folder as text, "<null>" for none.
  static std::string Nearest(const std::string& path, uint32_t* error) {
    char* folder = FindNearestExistingFolder(path.c_str(), error);
    std::string result = folder ? folder : "<null>";
    // The caller owns the returned folder and frees it once it has been copied.
    FreeMemory(folder);
    return result;
  }

  std::string folder_;
  std::string file_;
};

TEST_F(PathExistsTest, FindsDriveRootsFilesAndFolders) {
  // These cover a drive root with and without its backslash, a "." part, the file itself, and the
  // folder with and without a trailing backslash.
  for (const std::string& path : {std::string("C:\\"), std::string("C:"), std::string("c:\\."), file_,
                                  folder_, folder_ + "\\"}) {
    uint32_t error = 0;
    EXPECT_TRUE(PathExists(path.c_str(), &error)) << path << " error " << error;
  }
}

TEST_F(PathExistsTest, MissingPathKeepsTheSystemError) {
  uint32_t error = 0;
  EXPECT_FALSE(PathExists((folder_ + "\\missing.txt").c_str(), &error));
  EXPECT_EQ(error, (uint32_t)ERROR_FILE_NOT_FOUND);
  error = 0;
  // When a folder part is missing, the error is ERROR_PATH_NOT_FOUND; above, only the last part
  // was missing and the error was ERROR_FILE_NOT_FOUND.
  EXPECT_FALSE(PathExists((folder_ + "\\no\\such\\file").c_str(), &error));
  EXPECT_EQ(error, (uint32_t)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(PathExists("", nullptr));
}

TEST_F(PathExistsTest, NearestExistingFolderCutsBackToWhatExists) {
  uint32_t error = 0;
  // Both "new" and "deeper" are missing, so the path is cut back twice to folder_.
  EXPECT_EQ(Nearest(folder_ + "\\new\\deeper\\setup.exe", &error), folder_);
  EXPECT_EQ(Nearest(folder_ + "\\", &error), folder_);
  EXPECT_EQ(Nearest("C:\\tlv_no_such_folder\\x", &error), "C:\\");  // a drive keeps its backslash
  error = 0;
  // A relative name with no existing part gives no folder.
  EXPECT_EQ(Nearest("tlv_no_such_relative_name", &error), "<null>");
  EXPECT_EQ(error, (uint32_t)ERROR_FILE_NOT_FOUND);
}

}  // namespace
