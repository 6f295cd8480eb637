/*
 * Shows the shell's folder browser rooted at the computer's drives (the CSIDL_DRIVES item list). A
 * callback selects the start folder once the browser reports that it is ready, and the chosen item
 * list is turned into a path. Both the chosen item list and the root one are freed through the
 * function pointers in g_system.shell.
 */
#include "ui/folder_browser.h"

#include <windows.h>
#include <shlobj.h>

#include "system/com_objects.h"
#include "system/shell_folders.h"
#include "system/system_facts.h"

typedef BOOL(WINAPI* GetPathFromItemList)(void*, char*);
typedef void(WINAPI* FreeItemList)(void*);

static int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM start_folder) {
  if (message == BFFM_INITIALIZED && start_folder) {
    // TRUE in wParam tells the browser that lParam is a path string, not an item list.
    SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, start_folder);
  }
  return 0;
}

bool BrowseForFolder(void* owner, const char* title, const char* start_folder, char* chosen) {
  const ShellFolderFunctions& shell = g_system.shell;
  void* computer;
  GetShellFolderItemList(CSIDL_DRIVES, &computer);
  bool found = false;
  if (BeginComObjects()) {
    char display_name[1024];
    BROWSEINFOA info = {(HWND)owner,        (LPCITEMIDLIST)computer, display_name,
                        title,              BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT,
                        SelectStartFolder,  (LPARAM)start_folder,    0};
    LPITEMIDLIST item = SHBrowseForFolderA(&info);
    if (item) {
      found = ((GetPathFromItemList)shell.get_path_from_id_list)(item, chosen) != FALSE;
      ((FreeItemList)shell.free_id_list)(item);
    }
  }
  EndComObjects();
  if (computer) ((FreeItemList)shell.free_id_list)(computer);
  return found;
}
