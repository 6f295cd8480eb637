#include "base/package_rules.h"

// The longest name the system allows for one file or folder.
const int kLongestName = 255;

// zlib cannot inflate one byte into more than 1032; the two-byte header and the check value need 6 more.
const uint32_t kMostInflateRatio = 1032;

// Whether text holds no control character and no `refused` character.
static bool HasNoneOf(const char* text, char refused) {
  for (; text && *text; ++text) {
    if ((uint8_t)*text < ' ' || *text == refused) return false;
  }
  return true;
}

bool IsLogText(const char* text) { return HasNoneOf(text, 0); }

bool IsLogField(const char* text) { return HasNoneOf(text, ','); }

static char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 32) : c; }

// Names in a path end at a backslash or at the end of the text.
static bool IsNameEnd(char c) { return !c || c == '\\'; }

bool IsDeviceName(const char* name) {
  // The system reads a device name up to the first dot, with trailing blanks dropped.
  int length = 0;
  while (!IsNameEnd(name[length]) && name[length] != '.') ++length;
  while (length && name[length - 1] == ' ') --length;
  static const char kDevices[] = "CON\0PRN\0AUX\0NUL\0COM#\0LPT#\0CONIN$\0CONOUT$\0CLOCK$\0";
  for (const char* device = kDevices; *device;) {
    int i = 0;
    for (; i < length && device[i]; ++i) {
      char c = UpperAscii(name[i]);
      if (device[i] == '#' ? c < '1' || c > '9' : c != device[i]) break;
    }
    if (i == length && !device[i]) return true;
    while (*device++) {
    }
  }
  return false;
}

// The length of the name at `name`, up to a backslash or the end; -1 when the name is not plain.
static int PlainNameLength(const char* name) {
  if (IsDeviceName(name)) return -1;
  bool only_dots_and_blanks = true;
  int length = 0;
  // One bit per ASCII character: control characters, " * , / : < > ? and |.
  static const uint32_t kRefused[4] = {0xFFFFFFFFu, 0xD4009404u, 0, 0x10000000u};
  for (; !IsNameEnd(name[length]); ++length) {
    uint8_t c = (uint8_t)name[length];
    if (length == kLongestName || (c < 128 && (kRefused[c >> 5] >> (c & 31)) & 1)) return -1;
    if (c != '.' && c != ' ') only_dots_and_blanks = false;
  }
  return only_dots_and_blanks ? -1 : length;
}

bool IsPlainName(const char* name) {
  int length = name ? PlainNameLength(name) : -1;
  return length > 0 && !name[length];
}

// How many names lie between the separators from path to its end; -1 when one of them is not plain.
static int CountPlainNames(const char* path) {
  for (int count = 1;; ++count) {
    int length = PlainNameLength(path);
    if (length < 0) return -1;
    if (!path[length]) return count;
    path += length + 1;
  }
}

bool IsPlainPath(const char* path, bool root_allowed) {
  if (!path) return false;
  // \\server\share: two names of the root; C:\ none.
  int root_names = 2;
  const char* names = path + 2;
  if (path[0] != '\\' || path[1] != '\\') {
    if (UpperAscii(path[0]) < 'A' || UpperAscii(path[0]) > 'Z' || path[1] != ':') return false;
    if (!path[2] || (path[2] == '\\' && !path[3])) return root_allowed;
    if (path[2] != '\\') return false;
    root_names = 0;
    names = path + 3;
  }
  int count = CountPlainNames(names);
  return count > root_names || (root_allowed && count == root_names);
}

bool IsKeyPath(const char* path) {
  if (!path) return false;
  // Every separator needs a key name on both sides.
  char previous = '\\';
  for (const char* c = path; *c; previous = *c++) {
    if (*c == '\\' && previous == '\\') return false;
  }
  return previous != '\\' && IsLogField(path);
}

bool IsKeyName(const char* name) { return IsKeyPath(name) && HasNoneOf(name, '\\'); }

int32_t OpenFoldersAfter(int32_t open, uint32_t depth, bool is_folder) {
  if (open < 0 || depth > (uint32_t)open) return -1;
  return is_folder ? (int32_t)depth + 1 : open;
}

bool IsPossibleFileSize(bool compressed, uint32_t stored_size, uint32_t declared_size) {
  if (!compressed) return stored_size == declared_size;
  return declared_size / kMostInflateRatio <= stored_size;
}
