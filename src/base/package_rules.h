// The rules that a package, an install log and the package builder must agree on: what text may stand
// in a log line, which names and paths a record may name, where a file-table entry lands, and how large
// a file its stored bytes can make. The stub refuses what breaks them; the package writer and tlvbuild
// compile this same file, so they refuse to write what the stub would refuse to read.
// Pure and allocation-free: it needs nothing but <stdint.h>.
#pragma once

#include <stdint.h>

// Text that can stand in one line of an install log: no line break or other control character,
// which would start a line of its own when the log is read back.
bool IsLogText(const char* text);

// Text that can stand as one field of a log line: log text without a comma, since the reader cuts
// fields at every comma.
bool IsLogField(const char* text);

// Whether name opens a device rather than a file: CON, PRN, AUX, NUL, COM1..COM9, LPT1..LPT9, CONIN$,
// CONOUT$ or CLOCK$, in any letter case, with or without an extension or trailing blanks.
bool IsDeviceName(const char* name);

// One path component that stays where it is put and reads back as itself: 1 to 255 characters, not
// only dots and blanks (the system drops those, which reaches the parent), no separator, drive,
// stream, wildcard or reserved character, no device, and a log field.
bool IsPlainName(const char* name);

// A full path that names what it seems to name: a drive letter, a colon and a backslash, or
// \\server\share\, then plain names joined by single backslashes. With root_allowed the root alone
// (C:, C:\ or \\server\share) passes too. Relative paths, "." and ".." steps, doubled or trailing
// separators and devices fail, so two paths that name the same folder are written the same way up to
// letter case and short names.
bool IsPlainPath(const char* path, bool root_allowed);

// A registry key path below a root: one or more non-empty key names joined by single backslashes, and a
// log field. The root itself and a path of only separators fail.
bool IsKeyPath(const char* path);

// One registry key name (the short product name names the Add/Remove Programs entry): a key path
// without a separator.
bool IsKeyName(const char* name);

// Entries of a file group are written depth-first: an entry may lie at most as deep as the folders open
// before it. Returns the folders open after the entry (a folder entry at depth d opens d + 1), or -1
// when the entry lies deeper, which makes the file table damaged.
int32_t OpenFoldersAfter(int32_t open, uint32_t depth, bool is_folder);

// Whether a file entry's stored bytes can make its declared size: raw bytes are the file, and zlib
// cannot inflate one byte into more than 1032. A size no data can reach would have the installer and
// tlvbuild reserve memory and disk for what is not there.
bool IsPossibleFileSize(bool compressed, uint32_t stored_size, uint32_t declared_size);
