// Path helpers. The separator is the backslash; a forward slash counts only where said.
#pragma once

#include <stdint.h>

struct _WIN32_FIND_DATAA;

// The text after the last backslash, or the whole text (no copy).
const char* FileNamePart(const char* path);

// New string: the file name part cut at its last dot ("C:\x\setup.tar.gz" gives "setup.tar").
char* BaseName(const char* path);

// New string: the path cut at its last backslash (a copy of it when there is none).
char* ParentFolder(const char* path);

// Removes one trailing backslash or forward slash in place.
void StripTrailingSeparator(char* path);

// New string: a name with a colon alone; otherwise the folder without a trailing separator, then,
// when the name (without one leading backslash) is not empty, a backslash and the name.
char* JoinPath(const char* folder, const char* name);

// Whether something exists at path (drive roots included). On failure *error receives the system error
// code when error is not null.
bool PathExists(const char* path, uint32_t* error);

// New string: path cut at backslashes until it exists; a result ending in ':' gets a backslash. Null
// when nothing is left, with the error of the last test in *error.
char* FindNearestExistingFolder(const char* path, uint32_t* error);

// Starts a listing of every entry of folder (which may end in a separator): the search handle, or
// INVALID_HANDLE_VALUE when nothing can be listed.
void* FindFirstEntry(const char* folder, _WIN32_FIND_DATAA* entry);

// "." or "..": the entries of a listing that stand for the folder itself and its parent.
bool IsDotEntry(const char* name);

// A full path: a drive letter path or a \\server\share path without wildcard or reserved characters.
bool IsValidFullPath(const char* path);
