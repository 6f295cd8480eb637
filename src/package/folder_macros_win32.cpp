#include <shlobj.h>
#include <windows.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/path.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "system/registry_value.h"
#include "system/shell_folders.h"
#include "system/windows_version.h"

const int kMacroPathSize = 32768;

static const char* const kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
static const char* const kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
static const char* const kProfileListKey =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

static char g_macro_path[kMacroPathSize];

// How each macro is resolved. The shell folder rules name a folder id and an alternative id.
enum MacroRule : uint8_t {
  kShellFolder,
  kShellFolderOnNtOrMe,  // the alternative before the NT family and ME
  kShellFolderAfterMe,   // the alternative up to ME
  kShellFolderOrElse,    // the alternative when the first one is missing
  kCommonFilesRule,
  kProgramFilesRule,
  kMsAccessRule,
  kAppDataRule,
  kCommonAppDataRule,
  kIeRule,
  kQuickLaunchRule,
  kSystemRule,
  kTempRule,
  kWindowsRule,
  kUserProfileRule,
  kAllUsersRule,
  kCommonMediaRule,
  kUserMediaRule,
};
struct MacroResolution {
  MacroRule rule;
  uint8_t folder;  // a shell folder id; for the media rules the medium (pictures, music, video)
  uint8_t alternative;
};
static const MacroResolution kMacroResolutions[kFolderMacroCount] = {
    {kAppDataRule, 0, 0},                                                           // <AppData>
    {kCommonAppDataRule, 0, 0},                                                     // <CommonAppData>
    {kShellFolderOnNtOrMe, CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_DESKTOPDIRECTORY},  // <CommonDesktop>
    {kShellFolderOnNtOrMe, CSIDL_COMMON_FAVORITES, CSIDL_FAVORITES},                // <CommonFavorites>
    {kCommonFilesRule, 0, 0},                                                       // <CommonFiles>
    {kShellFolderOnNtOrMe, CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS},                  // <CommonPrograms>
    {kShellFolderOnNtOrMe, CSIDL_COMMON_STARTMENU, CSIDL_STARTMENU},                // <CommonStartMenu>
    {kShellFolderOnNtOrMe, CSIDL_COMMON_STARTUP, CSIDL_STARTUP},                    // <CommonStartup>
    {kShellFolderOrElse, CSIDL_COMMON_TEMPLATES, CSIDL_TEMPLATES},                  // <CommonTemplates>
    {kShellFolder, CSIDL_DESKTOPDIRECTORY, 0},                                      // <Desktop>
    {kIeRule, 0, 0},                                                                // <IE>
    {kShellFolder, CSIDL_FAVORITES, 0},                                             // <Favorites>
    {kShellFolder, CSIDL_FONTS, 0},                                                 // <Fonts>
    {kMsAccessRule, 0, 0},                                                          // <MSAccess>
    {kShellFolder, CSIDL_NETHOOD, 0},                                               // <NetHood>
    {kShellFolder, CSIDL_PERSONAL, 0},                                              // <Documents>
    {kProgramFilesRule, 0, 0},                                                      // <ProgramFiles>
    {kShellFolder, CSIDL_PROGRAMS, 0},                                              // <Programs>
    {kQuickLaunchRule, 0, 0},                                                       // <QuickLaunch>
    {kShellFolder, CSIDL_SENDTO, 0},                                                // <SentTo>
    {kShellFolder, CSIDL_STARTMENU, 0},                                             // <StartMenu>
    {kShellFolder, CSIDL_STARTUP, 0},                                               // <StartUp>
    {kSystemRule, 0, 0},                                                            // <System>
    {kTempRule, 0, 0},                                                              // <Temp>
    {kShellFolder, CSIDL_TEMPLATES, 0},                                             // <Template>
    {kWindowsRule, 0, 0},                                                           // <Windows>
    {kUserProfileRule, 0, 0},                                                       // <UserProfile>
    {kAllUsersRule, 0, 0},                                                          // <AllUsers>
    {kShellFolderAfterMe, CSIDL_COMMON_DOCUMENTS, CSIDL_PERSONAL},                  // <CommonDocuments>
    {kCommonMediaRule, 0, 0},                                                       // <CommonPictures>
    {kCommonMediaRule, 1, 0},                                                       // <CommonMusic>
    {kCommonMediaRule, 2, 0},                                                       // <CommonVideo>
    {kUserMediaRule, 0, 0},                                                         // <Pictures>
    {kUserMediaRule, 1, 0},                                                         // <Music>
    {kUserMediaRule, 2, 0},                                                         // <Video>
};

static const char* const kMediaFolders[] = {"My Pictures", "My Music", "My Video"};
static const char* const kCommonMediaValues[] = {"CommonPictures", "CommonMusic", "CommonVideo"};

// Copies a registry string into the buffer; false, with the buffer unchanged, when it is missing, empty
// or too long for the buffer.
static bool ReadPathValue(uint32_t root, const char* key, const char* value) {
  char* data = (char*)ReadRegistryValue(root, key, value, nullptr);
  bool found = data && *data && TextLength(data) < kMacroPathSize;
  if (found) lstrcpynA(g_macro_path, data, kMacroPathSize);
  FreeMemory(data);
  return found;
}

static void WritePathValue(uint32_t root, const char* key, const char* value) {
  WriteRegistryValue(root, key, value, REG_SZ, g_macro_path, (uint32_t)TextLength(g_macro_path) + 1);
}

// Joins a part to the buffer with one backslash. False when the buffer is empty, and false with the
// buffer emptied when the joined path would not fit: a cut path names the wrong folder.
static bool AppendPathPart(const char* part) {
  StripTrailingSeparator(g_macro_path);
  int length = TextLength(g_macro_path);
  if (length + 1 + TextLength(part) >= kMacroPathSize) g_macro_path[0] = 0;
  if (!g_macro_path[0]) return false;
  g_macro_path[length] = '\\';
  lstrcpynA(g_macro_path + length + 1, part, kMacroPathSize - length - 1);
  return true;
}

// A folder under another one, made when missing (with the folders above it) and remembered under the
// registry value.
static void MakeSubfolder(const char* part, uint32_t root, const char* value) {
  if (!AppendPathPart(part)) return;
  for (char* end = g_macro_path + 3; *end; ++end) {  // after the drive's backslash
    if (*end != '\\') continue;
    *end = 0;
    CreateDirectoryA(g_macro_path, nullptr);
    *end = '\\';
  }
  CreateDirectoryA(g_macro_path, nullptr);
  if (value) WritePathValue(root, kShellFoldersKey, value);
}

static void ResolveMacroInto(int macro) { ResolveFolderMacro(2 * macro); }

// A registry path with its environment variables expanded into the buffer. One too long for the buffer,
// before or after (the system cannot even take such a text to expand it), is a step that failed: the
// Windows folder that the profile rules start from stays.
static void ExpandPathInto(const char* path) {
  if (TextLength(path) < kMacroPathSize &&
      ExpandEnvironmentStringsA(path, g_macro_path, kMacroPathSize) <= (DWORD)kMacroPathSize) {
    return;
  }
  GetWindowsDirectoryA(g_macro_path, kMacroPathSize);
}

static void ResolveShellFolder(const MacroResolution& macro) {
  int version = GetWindowsVersionCode();
  bool nt_or_me = version > 5 || version == 3;
  int folder = macro.folder;
  if ((macro.rule == kShellFolderOnNtOrMe && !nt_or_me) ||
      (macro.rule == kShellFolderAfterMe && version <= 5)) {
    folder = macro.alternative;
  }
  if (!GetShellFolderPath(g_macro_path, folder) && macro.rule == kShellFolderOrElse) {
    GetShellFolderPath(g_macro_path, macro.alternative);
  }
}

static void ResolveAppData() {
  if (GetShellFolderPath(g_macro_path, CSIDL_APPDATA)) return;
  if (ReadPathValue(kCurrentUser, kShellFoldersKey, "AppData")) return;
  ResolveMacroInto(kUserProfileMacro);
  MakeSubfolder("Application Data", kCurrentUser, "AppData");
}

// Windows 98 may keep a value for this folder that is not the one to use.
static void ResolveCommonAppData() {
  int version = GetWindowsVersionCode();
  bool known = ReadPathValue(kLocalMachine, kShellFoldersKey, "Common AppData");
  if (known && version != 4 && version != 5) return;
  if (version > 5) {
    GetShellFolderPath(g_macro_path, CSIDL_COMMON_APPDATA);
    return;
  }
  ResolveMacroInto(kAllUsersMacro);
  MakeSubfolder("Application Data", kLocalMachine, known ? nullptr : "Common AppData");
}

static void ResolveQuickLaunch() {
  ResolveMacroInto(kAppDataMacro);
  AppendPathPart("Microsoft\\Internet Explorer\\Quick Launch");
  if (!PathExists(g_macro_path, nullptr)) g_macro_path[0] = 0;
}

// Older systems keep the profile folder only in the registry, some under the user's security id.
static void ResolveUserProfile() {
  if (GetShellFolderPath(g_macro_path, CSIDL_PROFILE)) return;
  GetWindowsDirectoryA(g_macro_path, kMacroPathSize);
  if (ReadPathValue(kCurrentUser, "Software\\Microsoft\\Windows\\CurrentVersion\\ProfileReconciliation",
                    "ProfileDirectory")) {
    return;
  }
  HKEY key;
  char user_id[MAX_PATH];
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Protected Storage System Provider", 0,
                    KEY_READ, &key)) {
    return;
  }
  DWORD size = sizeof(user_id);
  LONG result = RegEnumKeyExA(key, 0, user_id, &size, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(key);
  if (result) return;
  char* profile_key = ConcatenateTexts(kProfileListKey, "\\", user_id);
  char* profile = profile_key
                      ? (char*)ReadRegistryValue(kLocalMachine, profile_key, "ProfileImagePath", nullptr)
                      : nullptr;
  if (profile) ExpandPathInto(profile);
  FreeMemory(profile);
  FreeMemory(profile_key);
}

static void ResolveAllUsers() {
  GetWindowsDirectoryA(g_macro_path, kMacroPathSize);
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProfileListKey, 0, KEY_READ, &key)) return;
  RegCloseKey(key);
  char* profiles =
      (char*)ReadRegistryValue(kLocalMachine, kProfileListKey, "ProfilesDirectory", nullptr);
  char* all_users = (char*)ReadRegistryValue(kLocalMachine, kProfileListKey, "AllUsersProfile", nullptr);
  char* joined = profiles && all_users ? JoinPath(profiles, all_users) : nullptr;
  if (joined) {
    ExpandPathInto(joined);
  } else {
    AppendPathPart("Profiles\\All Users");
  }
  FreeMemory(joined);
  FreeMemory(all_users);
  FreeMemory(profiles);
}

static void ResolveCommonMedia(int medium) {
  if (ReadPathValue(kLocalMachine, kShellFoldersKey, kCommonMediaValues[medium])) return;
  ResolveMacroInto(kCommonDocumentsMacro);
  MakeSubfolder(kMediaFolders[medium], kLocalMachine, kCommonMediaValues[medium]);
}

static void ResolveUserMedia(int medium) {
  if (ReadPathValue(kCurrentUser, kShellFoldersKey, kMediaFolders[medium])) return;
  GetShellFolderPath(g_macro_path, CSIDL_PERSONAL);
  MakeSubfolder(kMediaFolders[medium], kCurrentUser, kMediaFolders[medium]);
}

static void ResolveRule(const MacroResolution& macro) {
  switch (macro.rule) {
    case kAppDataRule:
      return ResolveAppData();
    case kCommonAppDataRule:
      return ResolveCommonAppData();
    case kCommonFilesRule:
      ReadPathValue(kLocalMachine, kCurrentVersionKey, "CommonFilesDir");
      return;
    case kProgramFilesRule:
      ReadPathValue(kLocalMachine, kCurrentVersionKey, "ProgramFilesDir");
      return;
    case kMsAccessRule:
      ReadPathValue(kLocalMachine,
                    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\MSACCESS.EXE", "");
      return;
    case kIeRule:
      if (ReadPathValue(kLocalMachine, "Software\\Microsoft\\IE Setup\\Setup", "Path")) {
        AppendPathPart("iexplore.exe");
      }
      return;
    case kQuickLaunchRule:
      return ResolveQuickLaunch();
    case kSystemRule:
      GetSystemDirectoryA(g_macro_path, kMacroPathSize);
      return;
    case kTempRule:
      return;
    case kWindowsRule:
      GetWindowsDirectoryA(g_macro_path, kMacroPathSize);
      return;
    case kUserProfileRule:
      return ResolveUserProfile();
    case kAllUsersRule:
      return ResolveAllUsers();
    case kCommonMediaRule:
      return ResolveCommonMedia(macro.folder);
    case kUserMediaRule:
      return ResolveUserMedia(macro.folder);
    default:
      return ResolveShellFolder(macro);
  }
}

const char* ResolveFolderMacro(int macro_times_two) {
  unsigned macro = (unsigned)macro_times_two / 2;
  if (macro >= kFolderMacroCount) macro = kTempMacro;
  g_macro_path[0] = 0;
  ResolveRule(kMacroResolutions[macro]);
  // Whatever cannot be found is the temporary folder.
  if (!g_macro_path[0]) {
    GetTempPathA(kMacroPathSize, g_macro_path);
    StripTrailingSeparator(g_macro_path);
  }
  return g_macro_path;
}

bool ResolveFolderMacros() {
  StringList& paths = g_package.folder_macro_paths;
  if (!paths.Create(kFolderMacroCount)) return false;
  for (int macro = 0; macro < kFolderMacroCount; ++macro)
    paths.Set(macro, ResolveFolderMacro(2 * macro));
  return true;
}
