// The routines that undo an installation: registry values and keys, folder trees, empty folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "support/test_files.h"
#include "support/test_registry.h"
#include "system/registry_delete.h"
#include "uninstall/folder_delete.h"

namespace {

// The numeric value of the predefined HKEY_CURRENT_USER handle, in the form the delete routines
// take their root.
const uint32_t kCurrentUser = 0x80000001;

TEST(DeleteRegistryKey, KeyWithContentNeedsTheRecursiveFlag) {
  SetValue("Software\\TlvTest\\Tool", "Path");
  SetValue("Software\\TlvTest\\Tool\\Sub1\\Deep\\Deeper", "a");
  SetValue("Software\\TlvTest\\Tool\\Sub2", "b");
  SetValue("Software\\TlvTest\\Tool\\Sub3", nullptr);

  // Without the recursive flag the call still reports 0, but the subkeys stay.
  EXPECT_EQ(DeleteRegistryKey(kCurrentUser, "Software\\TlvTest\\Tool", false), 0u);
  EXPECT_TRUE(KeyExists("Software\\TlvTest\\Tool\\Sub1\\Deep\\Deeper"));

  // Leading backslashes on the path are accepted.
  EXPECT_EQ(DeleteRegistryKey(kCurrentUser, "\\\\Software\\TlvTest\\Tool", true), 0u);
  EXPECT_FALSE(KeyExists("Software\\TlvTest\\Tool"));
  EXPECT_TRUE(KeyExists("Software\\TlvTest"));

  // Once the key is gone the call returns 2, the Windows code for a missing file or key.
  EXPECT_EQ(DeleteRegistryKey(kCurrentUser, "Software\\TlvTest\\Tool", true), 2u);
  // An empty key goes without the flag.
  EXPECT_EQ(DeleteRegistryKey(kCurrentUser, "Software\\TlvTest", false), 0u);
  EXPECT_FALSE(KeyExists("Software\\TlvTest"));
}

TEST(DeleteRegistryValue, EmptiedKeyGoesOnlyWhenAsked) {
  SetValue("Software\\TlvTest\\Values", "a");
  SetValue("Software\\TlvTest\\Values", "b");
  // The last argument removes the key once its last value goes; here b keeps the key alive.
  EXPECT_EQ(DeleteRegistryValue(kCurrentUser, "\\Software\\TlvTest\\Values", "a", true), 0u);
  EXPECT_TRUE(KeyExists("Software\\TlvTest\\Values"));  // b is still there
  // Deleting a value that is already gone gives 2.
  EXPECT_EQ(DeleteRegistryValue(kCurrentUser, "Software\\TlvTest\\Values", "a", false), 2u);
  EXPECT_EQ(DeleteRegistryValue(kCurrentUser, "Software\\TlvTest\\Values", "b", false), 0u);
  EXPECT_TRUE(KeyExists("Software\\TlvTest\\Values"));

  SetValue("Software\\TlvTest\\Values", "c");
  EXPECT_EQ(DeleteRegistryValue(kCurrentUser, "Software\\TlvTest\\Values", "c", true), 0u);
  EXPECT_FALSE(KeyExists("Software\\TlvTest\\Values"));
  EXPECT_EQ(DeleteRegistryValue(kCurrentUser, "Software\\TlvTest\\Values", "c", false), 2u);
  // Removes the parent key this test made, along with anything left in it.
  DeleteRegistryKey(kCurrentUser, "Software\\TlvTest", true);
}

// Each test starts with an empty tlv_tree in the temporary folder. SetUp first removes any tree an
// earlier run left behind.
class FolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TempFolder() + "\\tlv_tree";
    DeleteFolderTree(root_.c_str());
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
  }
  void TearDown() override { DeleteFolderTree(root_.c_str()); }
  void MakeFolder(const std::string& name) { CreateDirectoryA((root_ + "\\" + name).c_str(), nullptr); }
  // Writes four bytes and only then sets the attributes, since a read-only file could not be
  // opened for writing afterwards.
  void MakeFile(const std::string& name, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    std::string path = root_ + "\\" + name;
    std::ofstream(path) << "data";
    SetFileAttributesA(path.c_str(), attributes);
  }
  std::string root_;
};

TEST_F(FolderTest, TreeGoesWithReadOnlyAndHiddenContent) {
  MakeFolder("a");
  MakeFolder("a\\b");
  MakeFolder("a\\b\\c");
  MakeFolder("empty");
  MakeFile("top.txt");
  MakeFile("a\\b\\locked.dll", FILE_ATTRIBUTE_READONLY);
  MakeFile("a\\b\\c\\hidden.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  // The folder b itself is made read-only, so the tree holds a read-only folder as well as
  // read-only, hidden and system files.
  SetFileAttributesA((root_ + "\\a\\b").c_str(), FILE_ATTRIBUTE_READONLY);

  EXPECT_TRUE(DeleteFolderTree(root_.c_str()));
  EXPECT_EQ(GetFileAttributesA(root_.c_str()), INVALID_FILE_ATTRIBUTES);
  // Once the tree is gone, a second call returns false.
  EXPECT_FALSE(DeleteFolderTree(root_.c_str()));
}

TEST_F(FolderTest, EmptinessCountsFilesOnlyWhenAsked) {
  // With true, any entry counts, so one file makes the folder non-empty. With false, only
  // subfolders count, and a trailing backslash is accepted.
  EXPECT_TRUE(IsFolderEmpty(root_.c_str(), true));
  MakeFile("readme.txt");
  EXPECT_FALSE(IsFolderEmpty(root_.c_str(), true));
  EXPECT_TRUE(IsFolderEmpty((root_ + "\\").c_str(), false));
  MakeFolder("sub");
  EXPECT_FALSE(IsFolderEmpty((root_ + "\\").c_str(), false));
  EXPECT_TRUE(IsFolderEmpty((root_ + "\\sub").c_str(), true));
  // A folder that does not exist counts as empty.
  EXPECT_TRUE(IsFolderEmpty((root_ + "\\missing").c_str(), true));
}

}  // namespace
