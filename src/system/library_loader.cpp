/*
 * Loads system libraries by their full system-folder path, looks up optional functions, and keeps
 * the handles and function pointers in g_system. The Load*Functions routines load once and are
 * all-or-nothing: when a required function is missing, they free the library and reset the record,
 * so a later call tries again. ReleaseLoadedFunctions frees whatever these left loaded and resets
 * the records.
 */
#include "system/library_loader.h"

#include <string.h>
#include <windows.h>

#include "system/system_facts.h"
#include "system/windows_version.h"

const DWORD kSearchSystemFolderOnly = 0x800;  // LOAD_LIBRARY_SEARCH_SYSTEM32

void RestrictLibrarySearch() {
  typedef BOOL(WINAPI * SetDefaultDirectories)(DWORD);
  SetDefaultDirectories restrict_search =
      (SetDefaultDirectories)FindKernelFunction("SetDefaultDllDirectories");
  if (restrict_search) restrict_search(kSearchSystemFolderOnly);
}

void* LoadSystemLibrary(const char* name) {
  char path[MAX_PATH + 16];
  UINT folder_length = GetSystemDirectoryA(path, MAX_PATH);
  size_t name_length = strlen(name);
  // A zero folder length, or a folder and name that would not fit with the backslash and the
  // terminator, gives null: "C:\Windows\system32" (19) plus "ole32.dll" (9) needs 30 of the 276
  // bytes.
  if (!folder_length || folder_length + 1 + name_length >= sizeof(path)) return nullptr;
  path[folder_length] = '\\';
  memcpy(path + folder_length + 1, name, name_length + 1);
  return LoadLibraryExA(path, nullptr, 0);
}

// Side-by-side assemblies, and with them the manifest's redirection, exist on NT 5.1 (XP) and later.
static bool HasSideBySideAssemblies() { return GetWindowsVersionCode() >= kWindowsXpCode; }

bool InitializeCommonControls() {
  HMODULE library = HasSideBySideAssemblies() ? LoadLibraryExA("comctl32.dll", nullptr, 0)
                                              : (HMODULE)LoadSystemLibrary("comctl32.dll");
  // The handle is kept even when InitCommonControls is missing, so that ReleaseLoadedFunctions
  // frees it later.
  g_system.common_controls_library = library;
  typedef void(WINAPI * InitFunction)(void);
  InitFunction initialize = library ? (InitFunction)GetProcAddress(library, "InitCommonControls") : nullptr;
  if (!initialize) return false;
  initialize();
  return true;
}

void* FindKernelFunction(const char* name) {
  return (void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), name);
}

static void* FindFunction(void* library, const char* name) {
  return (void*)GetProcAddress((HMODULE)library, name);
}

bool LoadSecurityFunctions() {
  SecurityFunctions& f = g_system.security;
  // On Windows 95 nothing is loaded and the pointers stay null; CheckAccess returns before it
  // would use them there.
  if (f.library || IsWindows95()) return true;
  f.library = LoadSystemLibrary("advapi32.dll");
  if (f.library) {
    f.map_generic_mask = FindFunction(f.library, "MapGenericMask");
    f.access_check = FindFunction(f.library, "AccessCheck");
    f.get_named_security_info = FindFunction(f.library, "GetNamedSecurityInfoA");
    if (f.map_generic_mask && f.access_check && f.get_named_security_info) return true;
    FreeLibrary((HMODULE)f.library);
  }
  f = SecurityFunctions();
  return false;
}

bool LoadShellFolderFunctions() {
  ShellFolderFunctions& f = g_system.shell;
  if (f.library) return true;
  f.library = LoadSystemLibrary("shell32.dll");
  if (f.library) {
    f.get_special_folder_location = FindFunction(f.library, "SHGetSpecialFolderLocation");
    f.get_path_from_id_list = FindFunction(f.library, "SHGetPathFromIDList");
    // These two are looked up by ordinal number rather than by name.
    f.get_id_list_size = FindFunction(f.library, (const char*)152);
    f.free_id_list = FindFunction(f.library, (const char*)155);
    f.get_folder_location = FindFunction(f.library, "SHGetFolderLocation");
    f.get_special_folder_path = FindFunction(f.library, "SHGetSpecialFolderPathA");
    // The last two lookups are optional; they may stay null while the call still succeeds.
    if (f.get_special_folder_location && f.get_path_from_id_list && f.get_id_list_size &&
        f.free_id_list) {
      return true;
    }
    FreeLibrary((HMODULE)f.library);
  }
  f = ShellFolderFunctions();
  return false;
}

void ReleaseLoadedFunctions() {
  // Every handle is cleared or reset after it is freed, so a second call frees nothing twice.
  if (g_system.shell.library) FreeLibrary((HMODULE)g_system.shell.library);
  if (g_system.common_controls_library) FreeLibrary((HMODULE)g_system.common_controls_library);
  g_system.common_controls_library = nullptr;
  if (g_system.security.library) FreeLibrary((HMODULE)g_system.security.library);
  g_system.shell = ShellFolderFunctions();
  g_system.security = SecurityFunctions();
}
