/*
 * Answers whether a path exists and starts a folder listing, both by handing FindFirstFileA a
 * pattern built in a heap copy of the path with two spare bytes, enough for an appended "\*".
 */
#include "base/path.h"

#include <string.h>
#include <windows.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"

static void ReportError(uint32_t* error, uint32_t code) {
  if (error) *error = code;
}

bool PathExists(const char* path, uint32_t* error) {
  char* pattern = DuplicateText(path, 2);
  if (!pattern) {
    ReportError(error, ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  StripTrailingSeparator(pattern);
  // A drive root has no name of its own to find, so look for anything inside it instead.
  int length = TextLength(pattern);
  // Example: "C:" or "C:\." becomes "C:\*"; the copy is zero-filled, so the terminator after the
  // star is already there.
  if (pattern[1] == ':' && (length == 2 || (length == 4 && pattern[2] == '\\' && pattern[3] == '.'))) {
    pattern[length] = '\\';
    pattern[length + 1] = '*';
  }
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) ReportError(error, GetLastError());
  FreeMemory(pattern);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

void* FindFirstEntry(const char* folder, WIN32_FIND_DATAA* entry) {
  char* pattern = DuplicateText(folder, 2);
  // A copy that cannot be made looks to the caller like a failed search, so one test covers both.
  if (!pattern) return INVALID_HANDLE_VALUE;
  StripTrailingSeparator(pattern);
  memcpy(pattern + TextLength(pattern), "\\*", sizeof("\\*"));
  HANDLE find = FindFirstFileA(pattern, entry);
  FreeMemory(pattern);
  return find;
}
