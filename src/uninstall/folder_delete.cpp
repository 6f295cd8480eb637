/*
 * Deletes folder trees depth-first: DeleteFolderTree lists a folder, DeleteEntry recurses into
 * each real subfolder and deletes everything else, then the emptied folder is removed;
 * IsFolderEmpty lists until the first entry that counts.
 */
#include "uninstall/folder_delete.h"

#include <windows.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/text.h"

static void DeleteEntry(const char* folder, const WIN32_FIND_DATAA& entry) {
  char* path = JoinPath(folder, entry.cFileName);
  if (!path) return;
  DWORD attributes = entry.dwFileAttributes;
  // A junction is a directory with a reparse point: it falls to RemoveDirectoryA below, which
  // removes the link but not its target.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    DeleteFolderTree(path);
  } else {
    // Clears read-only first, otherwise deletion is refused.
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveDirectoryA(path);
    } else {
      DeleteFileA(path);
    }
  }
  FreeMemory(path);
}

bool DeleteFolderTree(const char* folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstEntry(folder, &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!IsDotEntry(entry.cFileName)) DeleteEntry(folder, entry);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  SetFileAttributesA(folder, FILE_ATTRIBUTE_NORMAL);
  return RemoveDirectoryA(folder) != 0;
}

bool IsFolderEmpty(const char* folder, bool any_entry) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstEntry(folder, &entry);
  if (find == INVALID_HANDLE_VALUE) return true;
  bool empty = true;
  do {
    if (!IsDotEntry(entry.cFileName) && (any_entry || (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))) {
      empty = false;
    }
  } while (empty && FindNextFileA(find, &entry));
  FindClose(find);
  return empty;
}
