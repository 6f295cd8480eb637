// Reading the file table of the install package from a window of it in memory, with every offset
// checked against the table's bounds, and the rules that decide whether an existing file is replaced.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"
#include "base/string_list.h"

struct FileGroupHeader {
  uint32_t end;             // offset of the next group, relative to the package start
  uint32_t overwrite_mode;  // kOverwriteAlways .. kOverwriteNever
  uint32_t basis;           // kCompareFileTime .. kCompareFileTimeAndVersion; other: no comparison
  uint32_t shared;
  const char* component;    // in the window the header was read from
  const char* base_folder;
  uint32_t first_item;      // relative to the package start
};

struct FileTableItem {
  const char* name;
  int32_t depth;
  uint8_t flags;  // kItemIsFile, kItemIsCompressed
  // File items only.
  uint32_t attributes;
  const uint8_t* times;  // creation, last access, last write: three FILETIMEs
  uint32_t uncompressed_size;
  uint32_t version[2];   // most significant half first; 0, 0 without a version
  uint32_t stored_size;
  uint32_t data_offset;  // of the stored bytes, from the item's start
  uint32_t size;         // of the whole item, stored bytes included: the next item is that far on
};

// Reads the group header at `offset` (relative to the package start), whose bytes from there are at
// `group`, `available` of them. False when the header or its end offset lies outside the table, which
// ends at table_end, or when its texts do not end inside the group and the window.
bool ReadFileGroupHeader(const uint8_t* group, uint32_t available, uint32_t offset, uint32_t table_end,
                         FileGroupHeader* header);

// Reads the item at `item`, `available` bytes of which are in memory and group_left of which belong
// to the group. False when its name and fields do not end inside both, when its stored bytes reach
// past the group's end, or when they cannot make its declared size (IsPossibleFileSize). The stored
// bytes are at item + data_offset; they are in memory when data_offset + stored_size <= available.
bool ReadFileTableItem(const uint8_t* item, uint32_t available, uint32_t group_left, FileTableItem* result);

// New string: the set folder-list entries 0..depth and the name, joined with backslashes. Entry 0 is
// the group's folder, entry d + 1 the last folder item at depth d; the caller has checked the item's
// name (IsPlainName) and depth (OpenFoldersAfter), so every entry it uses is set.
char* BuildItemPath(const StringList& folders, const FileTableItem& item);

// Whether an existing file gives way to the packaged one. time_order is -1, 0 or 1 as the packaged
// last-write time compares with the existing file's.
bool ShouldReplaceExisting(uint32_t overwrite_mode, uint32_t basis, int time_order, bool has_version,
                           const uint32_t packaged[2], const uint32_t existing[2]);
