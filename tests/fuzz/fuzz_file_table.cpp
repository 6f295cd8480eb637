// Fuzzes the file-table walk with its path building: the input is a package from its 12-byte header
// on, its file table running to the end of the input. Every group and item is read as the install
// worker reads it, placed by the same rule and given its path under a fixed destination; every path
// that would be written must be a plain full path, which is what the install log and the uninstaller
// accept.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/memory.h"
#include "base/package_rules.h"
#include "base/string_list.h"
#include "host_ports.h"
#include "install/file_table.h"
#include "package/package_format.h"

// The worker reads the table through a window; a small one here makes names and fields that run past
// it as common as those that run past the group.
const uint32_t kWindow = 4096;

static uint32_t InWindow(uint32_t offset, uint32_t table_end) {
  return table_end - offset < kWindow ? table_end - offset : kWindow;
}

static void WalkGroup(const uint8_t* package, uint32_t table_end, const FileGroupHeader& group) {
  StringList folders;
  if (!folders.Create(8) || !folders.Set(0, "C:\\Program Files\\Tool")) abort();
  int32_t open = 0;
  for (uint32_t position = group.first_item; position < group.end;) {
    FileTableItem item;
    if (!ReadFileTableItem(package + position, InWindow(position, table_end), group.end - position, &item)) break;
    if (item.size == 0 || item.size > group.end - position) abort();
    bool is_file = item.flags & kItemIsFile;
    if (is_file && !IsPossibleFileSize(item.flags & kItemIsCompressed, item.stored_size, item.uncompressed_size)) {
      abort();
    }
    int32_t after = OpenFoldersAfter(open, (uint32_t)item.depth, !is_file);
    if (!IsPlainName(item.name) || after < 0) break;  // the worker reports a damaged table here
    char* path = BuildItemPath(folders, item);
    if (!path || !IsPlainPath(path, false)) abort();
    FreeMemory(path);
    if (!is_file && !folders.Set(item.depth + 1, item.name)) abort();
    open = after;
    position += item.size;
  }
  folders.Destroy();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kPackageHeaderSize || size > 0x7FFFFFFF) return 0;
  ResetProgramState();
  const uint32_t table_end = (uint32_t)size;
  for (uint32_t position = kPackageHeaderSize; position < table_end;) {
    FileGroupHeader group;
    if (!ReadFileGroupHeader(data + position, InWindow(position, table_end), position, table_end, &group)) break;
    if (group.end <= position || group.first_item > group.end) abort();  // the walk always moves on
    WalkGroup(data, table_end, group);
    position = group.end;
  }
  return 0;
}
