// Reading the file table of the install package in place, with every offset checked against the
// table's bounds, and the rules that decide whether an existing file is replaced.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"
#include "base/string_list.h"

struct FileGroupHeader {
  uint32_t end;             // offset of the next group, relative to the package start
  uint32_t overwrite_mode;  // kOverwriteAlways .. kOverwriteNever
  uint32_t basis;           // kCompareFileTime .. kCompareFileTimeAndVersion; other: no comparison
  uint32_t shared;
  const char* component;
  const char* base_folder;
  const uint8_t* first_item;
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
  const uint8_t* data;
  const uint8_t* next;  // the item after this one
};

// Reads the group header at `group` (package_offset bytes past `package`). False when the header or
// its end offset lies outside the table, which ends at table_end (relative to the package start).
bool ReadFileGroupHeader(const uint8_t* package, const uint8_t* group, uint32_t table_end,
                         FileGroupHeader* header);

// Reads the item at `item`; false when any part of it, stored bytes included, lies at or past
// group_end, or when its stored bytes cannot make its declared size (IsPossibleFileSize).
bool ReadFileTableItem(const uint8_t* item, const uint8_t* group_end, FileTableItem* result);

// New string: the set folder-list entries 0..depth and the name, joined with backslashes. Entry 0 is
// the group's folder, entry d + 1 the last folder item at depth d; the caller has checked the item's
// name (IsPlainName) and depth (OpenFoldersAfter), so every entry it uses is set.
char* BuildItemPath(const StringList& folders, const FileTableItem& item);

// Whether an existing file gives way to the packaged one. time_order is -1, 0 or 1 as the packaged
// last-write time compares with the existing file's.
bool ShouldReplaceExisting(uint32_t overwrite_mode, uint32_t basis, int time_order, bool has_version,
                           const uint32_t packaged[2], const uint32_t existing[2]);
