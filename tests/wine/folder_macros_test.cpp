// Folder macros against the real shell and registry of the test's Wine prefix, on each Windows release.
#include "package/folder_macros.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "base/memory.h"
#include "base/path.h"
#include "package/package_state.h"
#include "support/test_files.h"
#include "system/library_loader.h"
#include "system/registry_value.h"
#include "system/shell_folders.h"
#include "system/windows_version.h"

namespace {

const char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

std::string Resolve(int macro) { return ResolveFolderMacro(2 * macro); }

std::string ShellFolder(int folder) {
  char path[kShellPathSize];
  GetShellFolderPath(path, folder);
  return path;
}

// "<missing>" when the value is not there.
std::string ReadValue(HKEY root, const char* key, const char* name) {
  char* data = (char*)ReadRegistryValue((uint32_t)(UINT_PTR)root, key, name, nullptr);
  std::string value = data ? data : "<missing>";
  FreeMemory(data);
  return value;
}

void DeleteValue(HKEY root, const char* key, const char* name) {
  HKEY opened;
  if (RegOpenKeyExA(root, key, 0, KEY_SET_VALUE, &opened)) return;
  RegDeleteValueA(opened, name);
  RegCloseKey(opened);
}

bool AfterMe() { return GetWindowsVersionCode() > 5; }

// Puts a registry value back as it was (or removes it again) when the test is done with it: later tests
// in the same prefix, and Wine itself, read these values.
class SavedValue {
 public:
  SavedValue(HKEY root, const char* key, const char* name) : root_(root), key_(key), name_(name) {
    HKEY opened;
    if (RegOpenKeyExA(root, key, 0, KEY_QUERY_VALUE, &opened)) return;
    DWORD size = sizeof(data_);
    present_ = RegQueryValueExA(opened, name, nullptr, &type_, data_, &size) == ERROR_SUCCESS;
    size_ = size;
    RegCloseKey(opened);
  }
  ~SavedValue() {
    if (present_) {
      WriteRegistryValue((uint32_t)(UINT_PTR)root_, key_, name_, type_, data_, size_);
    } else {
      DeleteValue(root_, key_, name_);
    }
  }

 private:
  HKEY root_;
  const char* key_;
  const char* name_;
  bool present_ = false;
  DWORD type_ = 0;
  uint8_t data_[1024];
  DWORD size_ = 0;
};

class FolderMacros : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LoadShellFolderFunctions()); }
};

class FolderMacrosOnRelease : public FolderMacros {};

TEST_F(FolderMacrosOnRelease, EveryMacroResolvesToAnExistingPath) {
  ASSERT_TRUE(ResolveFolderMacros());
  ASSERT_EQ(g_package.folder_macro_paths.Count(), kFolderMacroCount);
  for (int macro = 0; macro < kFolderMacroCount; ++macro) {
    const char* path = g_package.folder_macro_paths.Get(macro);
    ASSERT_NE(path, nullptr) << macro;
    // <AllUsers> follows the profile list to the letter, whether its folder is there or not (below).
    if (macro == kAllUsersMacro) continue;
    EXPECT_TRUE(PathExists(path, nullptr)) << "macro " << macro << ": " << path;
  }
  g_package.folder_macro_paths.Destroy();
}

// The per-machine folders where the release has them (the NT family and ME), else the user's own.
TEST_F(FolderMacrosOnRelease, ReleasesPickTheirOwnFolders) {
  bool nt_or_me = AfterMe() || GetWindowsVersionCode() == 3;
  EXPECT_EQ(Resolve(kCommonDesktopMacro),
            ShellFolder(nt_or_me ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY));
  EXPECT_EQ(Resolve(kCommonProgramsMacro),
            ShellFolder(nt_or_me ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS));
  EXPECT_EQ(Resolve(kCommonDocumentsMacro),
            ShellFolder(AfterMe() ? CSIDL_COMMON_DOCUMENTS : CSIDL_PERSONAL));
  EXPECT_EQ(Resolve(kDesktopMacro), ShellFolder(CSIDL_DESKTOPDIRECTORY));
  EXPECT_EQ(Resolve(kSystemMacro).empty(), false);
}

// Folders that only the registry knows are made and recorded when they are missing.
TEST_F(FolderMacrosOnRelease, MissingMediaFoldersAreMadeAndRecorded) {
  const struct {
    int macro;
    HKEY root;
    const char* value;
    const char* folder;
  } cases[] = {
      {kCommonPicturesMacro, HKEY_LOCAL_MACHINE, "CommonPictures", "My Pictures"},
      {kCommonMusicMacro, HKEY_LOCAL_MACHINE, "CommonMusic", "My Music"},
      {kCommonVideoMacro, HKEY_LOCAL_MACHINE, "CommonVideo", "My Video"},
      {kPicturesMacro, HKEY_CURRENT_USER, "My Pictures", "My Pictures"},
      {kMusicMacro, HKEY_CURRENT_USER, "My Music", "My Music"},
      {kVideoMacro, HKEY_CURRENT_USER, "My Video", "My Video"},
  };
  for (const auto& c : cases) {
    SavedValue saved(c.root, kShellFolders, c.value);
    DeleteValue(c.root, kShellFolders, c.value);
    std::string base =
        c.root == HKEY_LOCAL_MACHINE ? Resolve(kCommonDocumentsMacro) : ShellFolder(CSIDL_PERSONAL);
    std::string path = Resolve(c.macro);
    EXPECT_EQ(path, base + "\\" + c.folder) << c.value;
    EXPECT_TRUE(PathExists(path.c_str(), nullptr)) << path;
    EXPECT_EQ(ReadValue(c.root, kShellFolders, c.value), path) << c.value;

    // A recorded folder is taken as it is.
    WriteRegistryValue((uint32_t)(UINT_PTR)c.root, kShellFolders, c.value, REG_SZ, "C:\\Recorded", 13);
    EXPECT_EQ(Resolve(c.macro), "C:\\Recorded") << c.value;
  }
}

// Up to ME the all-users folder of the profiles is used, made and recorded when the value was missing;
// later releases ask the shell.
TEST_F(FolderMacrosOnRelease, CommonAppDataWithoutItsValue) {
  SavedValue saved(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData");
  DeleteValue(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData");
  std::string path = Resolve(kCommonAppDataMacro);
  EXPECT_TRUE(PathExists(path.c_str(), nullptr)) << path;
  if (AfterMe()) {
    EXPECT_EQ(path, ShellFolder(CSIDL_COMMON_APPDATA));
  } else {
    EXPECT_EQ(path, Resolve(kAllUsersMacro) + "\\Application Data");
    EXPECT_EQ(ReadValue(HKEY_LOCAL_MACHINE, kShellFolders, "Common AppData"), path);
  }
}

// The profile list names the all-users folder where both of its values are there; without them the
// folder under Windows that the oldest releases used stands in.
TEST_F(FolderMacros, AllUsersFollowsTheProfileList) {
  const char kProfileList[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  const uint32_t kLocalMachine = 0x80000002;
  SavedValue saved_profiles(HKEY_LOCAL_MACHINE, kProfileList, "ProfilesDirectory");
  SavedValue saved_all_users(HKEY_LOCAL_MACHINE, kProfileList, "AllUsersProfile");
  DeleteValue(HKEY_LOCAL_MACHINE, kProfileList, "AllUsersProfile");
  EXPECT_EQ(Resolve(kAllUsersMacro), Resolve(kWindowsMacro) + "\\Profiles\\All Users");

  const char profiles[] = "%SystemDrive%\\Profiles Here\\";
  const char all_users[] = "Everyone";
  ASSERT_EQ(WriteRegistryValue(kLocalMachine, kProfileList, "ProfilesDirectory", REG_EXPAND_SZ, profiles,
                               sizeof(profiles)),
            0u);
  ASSERT_EQ(WriteRegistryValue(kLocalMachine, kProfileList, "AllUsersProfile", REG_SZ, all_users,
                               sizeof(all_users)),
            0u);
  EXPECT_EQ(Resolve(kAllUsersMacro), "C:\\Profiles Here\\Everyone");
}

TEST_F(FolderMacros, ArgumentsBeyondTheTableGiveTheTemporaryFolder) {
  EXPECT_EQ(std::string(ResolveFolderMacro(70)), TempFolder());
  EXPECT_EQ(std::string(ResolveFolderMacro(1000)), TempFolder());
  EXPECT_EQ(std::string(ResolveFolderMacro(-2)), TempFolder());
  EXPECT_EQ(Resolve(kTempMacro), TempFolder());
  EXPECT_EQ(std::string(ResolveFolderMacro(2 * kWindowsMacro + 1)), Resolve(kWindowsMacro))
      << "odd arguments";
}

TEST_F(FolderMacros, MissingRegistryValuesGiveTheTemporaryFolder) {
  const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
  std::string program_files = ReadValue(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir");
  ASSERT_NE(program_files, "<missing>");
  EXPECT_EQ(Resolve(kProgramFilesMacro), program_files);
  {
    SavedValue saved(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir");
    DeleteValue(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir");
    EXPECT_EQ(Resolve(kProgramFilesMacro), TempFolder());
  }
  EXPECT_EQ(Resolve(kProgramFilesMacro), program_files);
  EXPECT_EQ(Resolve(kMsAccessMacro), TempFolder()) << "no database engine here";
}

// Recorded folders too long for the path buffer, too long to have a name joined to them, or too long
// once expanded: no path can be made from them, so the macro falls back as when they are missing (never
// to a cut path, which names another folder, nor to one that runs past the buffer).
TEST_F(FolderMacros, FoldersTooLongForThePathBufferAreNotUsed) {
  const char kCurrentVersion[] = "Software\\Microsoft\\Windows\\CurrentVersion";
  const char kIeSetup[] = "Software\\Microsoft\\IE Setup\\Setup";
  const char kProfileList[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
  SavedValue saved_program_files(HKEY_LOCAL_MACHINE, kCurrentVersion, "ProgramFilesDir");
  SavedValue saved_ie(HKEY_LOCAL_MACHINE, kIeSetup, "Path");
  SavedValue saved_profiles(HKEY_LOCAL_MACHINE, kProfileList, "ProfilesDirectory");
  SavedValue saved_all_users(HKEY_LOCAL_MACHINE, kProfileList, "AllUsersProfile");
  const std::string overlong = "C:\\" + std::string(40000, 'x');
  const std::string fills_the_buffer = "C:\\" + std::string(32757, 'x');  // no room for \iexplore.exe
  std::string grows_too_long;  // short enough to expand, too long once expanded
  while (grows_too_long.size() < 30000) grows_too_long += "%WINDIR%";
  const struct {
    const char* key;
    const char* value;
    const std::string& data;
    int macro;
    std::string fallback;
  } cases[] = {
      {kCurrentVersion, "ProgramFilesDir", overlong, kProgramFilesMacro, TempFolder()},
      {kIeSetup, "Path", fills_the_buffer, kIeMacro, TempFolder()},
      {kProfileList, "ProfilesDirectory", overlong, kAllUsersMacro, Resolve(kWindowsMacro)},
      {kProfileList, "ProfilesDirectory", grows_too_long, kAllUsersMacro, Resolve(kWindowsMacro)},
  };
  ASSERT_EQ(WriteRegistryValue(0x80000002, kProfileList, "AllUsersProfile", REG_SZ, "All", 4), 0u);
  for (const auto& c : cases) {
    ASSERT_EQ(WriteRegistryValue(0x80000002, c.key, c.value, REG_EXPAND_SZ, c.data.c_str(),
                                 (uint32_t)c.data.size() + 1),
              0u);
    std::string path = Resolve(c.macro);
    EXPECT_TRUE(path == c.fallback) << c.value << ": " << path.size() << " characters, "
                                      << path.substr(0, 40);
  }
}

TEST_F(FolderMacros, QuickLaunchIsTheTemporaryFolderUntilItExists) {
  std::string quick_launch = Resolve(kAppDataMacro) + "\\Microsoft\\Internet Explorer\\Quick Launch";
  RemoveDirectoryA(quick_launch.c_str());
  EXPECT_EQ(Resolve(kQuickLaunchMacro), TempFolder());
  CreateDirectoryA((Resolve(kAppDataMacro) + "\\Microsoft").c_str(), nullptr);
  CreateDirectoryA((Resolve(kAppDataMacro) + "\\Microsoft\\Internet Explorer").c_str(), nullptr);
  ASSERT_TRUE(CreateDirectoryA(quick_launch.c_str(), nullptr));
  EXPECT_EQ(Resolve(kQuickLaunchMacro), quick_launch);
  RemoveDirectoryA(quick_launch.c_str());
}

}  // namespace
