#include "base/path.h"

#include <string.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"

const uint32_t kNotEnoughMemoryError = 8;  // ERROR_NOT_ENOUGH_MEMORY

// Ends a new string at its last c, if it has one; passes a null string through.
static char* CutAtLast(char* text, char c) {
  char* found = (char*)FindLastChar(text, c, -1, true);
  if (found) *found = 0;
  return text;
}

const char* FileNamePart(const char* path) {
  const char* slash = FindLastChar(path, '\\', -1, true);
  return slash ? slash + 1 : path;
}

char* BaseName(const char* path) { return CutAtLast(DuplicateText(FileNamePart(path), 0), '.'); }

char* ParentFolder(const char* path) { return CutAtLast(DuplicateText(path, 0), '\\'); }

void StripTrailingSeparator(char* path) {
  int length = TextLength(path);
  if (length && (path[length - 1] == '\\' || path[length - 1] == '/')) path[length - 1] = 0;
}

char* JoinPath(const char* folder, const char* name) {
  if (FindChar(name, ':', -1, true)) return DuplicateText(name, 0);
  if (name && *name == '\\') ++name;
  int name_length = TextLength(name);
  char* joined = DuplicateText(folder, name_length + 1);
  if (!joined) return nullptr;
  StripTrailingSeparator(joined);
  if (name_length) {
    char* end = joined + TextLength(joined);
    *end = '\\';
    memcpy(end + 1, name, (size_t)name_length);
  }
  return joined;
}

bool IsDotEntry(const char* name) { return name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2])); }

bool IsValidFullPath(const char* path) {
  if (!path || !*path) return false;
  for (const char* p = path; *p; ++p) {
    if (FindChar("?*/<>|", *p, -1, true) || (*p == ':' && p - path > 1)) return false;
  }
  bool unc = path[0] == '\\' && path[1] == '\\';
  // For a \\server path the search starts at its second backslash, so "\\\x" is refused too.
  if (FindText(path + unc, "\\\\", -1, true)) return false;
  if (unc) {
    const char* share = FindChar(path + 2, '\\', -1, true);
    return share && share[1];
  }
  bool letter = (unsigned)((path[0] | 0x20) - 'a') < 26;
  return letter && path[1] == ':' && (!path[2] || path[2] == '\\');
}

char* FindNearestExistingFolder(const char* path, uint32_t* error) {
  char* folder = DuplicateText(path, 1);
  if (!folder) {
    if (error) *error = kNotEnoughMemoryError;
    return nullptr;
  }
  StripTrailingSeparator(folder);
  while (!PathExists(folder, error)) {
    char* slash = (char*)FindLastChar(folder, '\\', -1, true);
    if (!slash) {
      FreeMemory(folder);
      return nullptr;
    }
    *slash = 0;
  }
  // The cuts left the old text behind the terminator, so the added backslash needs one of its own.
  int length = TextLength(folder);
  if (length && folder[length - 1] == ':') {
    folder[length] = '\\';
    folder[length + 1] = 0;
  }
  return folder;
}
