/*
 * Finds shell special folders through function pointers that start-up stored in g_system.shell,
 * casting each one to its signature. Paths come from the direct path query when it exists;
 * otherwise an item list is turned into a path and then freed. Item lists come from the newer
 * location query, else the older one.
 */
#include "system/shell_folders.h"

#include <windows.h>

#include "system/system_facts.h"

typedef BOOL(WINAPI* GetSpecialFolderPath)(HWND, char*, int, BOOL);
typedef HRESULT(WINAPI* GetSpecialFolderLocation)(HWND, int, void**);
typedef HRESULT(WINAPI* GetFolderLocation)(HWND, int, HANDLE, DWORD, void**);
typedef BOOL(WINAPI* GetPathFromItemList)(void*, char*);
typedef void(WINAPI* FreeItemList)(void*);

bool GetShellFolderPath(char* buffer, int folder) {
  const ShellFolderFunctions& f = g_system.shell;
  buffer[0] = '\0';
  if (f.get_special_folder_path) {
    return ((GetSpecialFolderPath)f.get_special_folder_path)(nullptr, buffer, folder, TRUE) != FALSE;
  }
  void* item_list = nullptr;
  if (!f.get_special_folder_location ||
      FAILED(((GetSpecialFolderLocation)f.get_special_folder_location)(nullptr, folder, &item_list))) {
    return false;
  }
  bool found = ((GetPathFromItemList)f.get_path_from_id_list)(item_list, buffer) != FALSE;
  ((FreeItemList)f.free_id_list)(item_list);
  return found;
}

bool GetShellFolderItemList(int folder, void** item_list) {
  const ShellFolderFunctions& f = g_system.shell;
  *item_list = nullptr;
  // Stays E_FAIL when neither location function was found, so the call reports no folder.
  HRESULT result = E_FAIL;
  if (f.get_folder_location) {
    result = ((GetFolderLocation)f.get_folder_location)(nullptr, folder, nullptr, 0, item_list);
  } else if (f.get_special_folder_location) {
    result = ((GetSpecialFolderLocation)f.get_special_folder_location)(nullptr, folder, item_list);
  }
  return SUCCEEDED(result) && *item_list;
}
