// Libraries loaded by name come from the system folder, never from beside the program: the folder a
// downloaded setup program runs from may hold planted libraries.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "system/library_loader.h"
#include "system/system_facts.h"

namespace {

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

std::string ModulePath(HMODULE module) {
  char path[MAX_PATH] = "";
  GetModuleFileNameA(module, path, MAX_PATH);
  return path;
}

std::string SystemFolder() {
  char folder[MAX_PATH];
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

// One library of the same name beside this program and in the system folder (copies of this program,
// which load like libraries).
class PlantedLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string self = ModulePath(nullptr);
    planted_ = FolderOf(self) + "\\" + kName;
    genuine_ = SystemFolder() + "\\" + kName;
    ASSERT_TRUE(CopyFileA(self.c_str(), planted_.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(self.c_str(), genuine_.c_str(), FALSE));
  }
  void TearDown() override {
    DeleteFileA(planted_.c_str());
    DeleteFileA(genuine_.c_str());
  }

  // Where a load by name went; the library is freed again so that the next load searches anew.
  static std::string LoadedFrom(HMODULE module) {
    std::string path = module ? ModulePath(module) : "<not loaded>";
    if (module) FreeLibrary(module);
    return path;
  }

  static constexpr const char* kName = "tlvplanted.dll";
  std::string planted_;
  std::string genuine_;
};

TEST_F(PlantedLibraryTest, SystemLibrariesComeFromTheSystemFolder) {
  // Without care the planted copy is the one loaded: the fixture shows the danger.
  ASSERT_EQ(LoadedFrom(LoadLibraryA(kName)), planted_);

  EXPECT_EQ(LoadedFrom((HMODULE)LoadSystemLibrary(kName)), genuine_);
  EXPECT_EQ(LoadSystemLibrary("tlv_no_such_library.dll"), nullptr);
}

TEST_F(PlantedLibraryTest, RestrictedSearchSkipsTheProgramFolderForEveryLoad) {
  ASSERT_NE(FindKernelFunction("SetDefaultDllDirectories"), nullptr) << "Wine offers the restriction";
  RestrictLibrarySearch();
  EXPECT_EQ(LoadedFrom(LoadLibraryA(kName)), genuine_);
}

TEST(LoadedFunctions, SecurityAndShellFunctionsAreFoundOnceAndReleased) {
  ReleaseLoadedFunctions();
  ASSERT_TRUE(LoadSecurityFunctions());
  ASSERT_TRUE(LoadShellFolderFunctions());
  const SecurityFunctions security = g_system.security;
  const ShellFolderFunctions shell = g_system.shell;
  EXPECT_NE(security.map_generic_mask, nullptr);
  EXPECT_NE(security.access_check, nullptr);
  EXPECT_NE(security.get_named_security_info, nullptr);
  EXPECT_NE(shell.get_special_folder_location, nullptr);
  EXPECT_NE(shell.get_path_from_id_list, nullptr);
  EXPECT_NE(shell.get_id_list_size, nullptr);
  EXPECT_NE(shell.free_id_list, nullptr);

  ASSERT_TRUE(LoadSecurityFunctions());
  ASSERT_TRUE(LoadShellFolderFunctions());
  EXPECT_EQ(g_system.security.library, security.library) << "loaded once";
  EXPECT_EQ(g_system.shell.library, shell.library);

  ReleaseLoadedFunctions();
  EXPECT_EQ(g_system.security.access_check, nullptr);
  EXPECT_EQ(g_system.shell.library, nullptr);
  ASSERT_TRUE(LoadSecurityFunctions());  // for the tests that follow
  ASSERT_TRUE(LoadShellFolderFunctions());
}

}  // namespace
