#include "library_loader.h"

#include <windows.h>

#include "startup/setup_state.h"

void* LoadSystemLibrary(const char* name) { return LoadLibraryA(name); }

bool LoadSecurityFunctions() {
  SecurityFunctions& f = g_setup.security;
  f.library = LoadSystemLibrary("advapi32.dll");
  if (!f.library) return false;
  HMODULE module = (HMODULE)f.library;
  f.map_generic_mask = (void*)GetProcAddress(module, "MapGenericMask");
  f.access_check = (void*)GetProcAddress(module, "AccessCheck");
  f.get_named_security_info = (void*)GetProcAddress(module, "GetNamedSecurityInfoA");
  return f.map_generic_mask && f.access_check && f.get_named_security_info;
}

bool LoadShellFolderFunctions() {
  ShellFolderFunctions& f = g_setup.shell;
  f.library = LoadSystemLibrary("shell32.dll");
  if (!f.library) return false;
  HMODULE module = (HMODULE)f.library;
  f.get_special_folder_location = (void*)GetProcAddress(module, "SHGetSpecialFolderLocation");
  f.get_path_from_id_list = (void*)GetProcAddress(module, "SHGetPathFromIDList");
  f.get_id_list_size = (void*)GetProcAddress(module, (LPCSTR)152);
  f.free_id_list = (void*)GetProcAddress(module, (LPCSTR)155);
  f.get_folder_location = (void*)GetProcAddress(module, "SHGetFolderLocation");
  f.get_special_folder_path = (void*)GetProcAddress(module, "SHGetSpecialFolderPathA");
  return f.get_special_folder_location && f.get_path_from_id_list && f.get_id_list_size &&
         f.free_id_list;
}

void ReleaseLoadedFunctions() {
  if (g_setup.shell.library) FreeLibrary((HMODULE)g_setup.shell.library);
  if (g_setup.security.library) FreeLibrary((HMODULE)g_setup.security.library);
  g_setup.shell = ShellFolderFunctions();
  g_setup.security = SecurityFunctions();
}
