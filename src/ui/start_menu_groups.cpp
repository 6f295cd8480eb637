#include "ui/start_menu_groups.h"

#include <windows.h>

#include "base/chars.h"
#include "base/path.h"
#include "package/folder_macros.h"
#include "package/package_state.h"

static void AddFolderNames(HWND list, UINT add, UINT find_exact, const char* folder, const char* group) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstEntry(folder, &entry);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const char* name = entry.cFileName;
    // The list's own exact search ignores letter case, as the names of folders do.
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsDotEntry(name) &&
        !TextEqualsNoCase(name, group) && SendMessageA(list, find_exact, (WPARAM)-1, (LPARAM)name) < 0) {
      SendMessageA(list, add, 0, (LPARAM)name);
    }
  } while (FindNextFileA(search, &entry));
  FindClose(search);
}

void FillGroupList(void* list, bool is_combo, const char* group) {
  UINT add = is_combo ? CB_ADDSTRING : LB_ADDSTRING;
  UINT find_exact = is_combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT;
  // The shared folders first: the user's own join only where the list has no such name yet.
  static const FolderMacro kFolders[] = {kCommonProgramsMacro, kProgramsMacro};
  for (FolderMacro folder : kFolders) {
    AddFolderNames((HWND)list, add, find_exact, g_package.folder_macro_paths.Get(folder), group);
  }
}
