/*
 * Parses the package's file table from a memory window, checking every text end and size against
 * both the window and the group's end before giving out pointers into the window. Items follow a
 * group's header from first_item onward, each one size bytes after the last, up to the header's
 * end. BuildItemPath turns an item into a full path, and ShouldReplaceExisting weighs a packaged
 * file against one already on disk.
 */
#include "install/file_table.h"

#include "base/memory.h"
#include "base/package_rules.h"
#include "base/path.h"
#include "base/text.h"
#include "package/package_format.h"

// The end of the zero-terminated text at text, or null when it does not end before limit.
static const uint8_t* SkipText(const uint8_t* text, const uint8_t* limit) {
  // Stops at limit, so a text that runs off the window or group gives null instead of a read past
  // it; on success the result points just past the terminator.
  for (; text < limit; ++text) {
    if (!*text) return text + 1;
  }
  return nullptr;
}

bool ReadFileGroupHeader(const uint8_t* group, uint32_t available, uint32_t offset, uint32_t table_end,
                         FileGroupHeader* header) {
  // The subtraction happens only once offset < table_end is known, so it cannot wrap.
  if (offset >= table_end || table_end - offset < kFileGroupHeaderSize || available < kFileGroupHeaderSize) {
    return false;
  }
  header->end = ReadU32(group);
  header->overwrite_mode = ReadU32(group + 4);
  header->basis = ReadU32(group + 8);
  header->shared = ReadU32(group + 12);
  // end must lie after offset, so each group is non-empty and a walk always moves forward.
  if (header->end > table_end || header->end <= offset) return false;
  uint32_t group_size = header->end - offset;
  // Texts may not run past whichever is shorter, the window or the group.
  const uint8_t* limit = group + (available < group_size ? available : group_size);
  header->component = (const char*)(group + kFileGroupHeaderSize);
  const uint8_t* folder = SkipText(group + kFileGroupHeaderSize, limit);
  if (!folder) return false;
  header->base_folder = (const char*)folder;
  const uint8_t* first = SkipText(folder, limit);
  if (!first) return false;
  // Turns the window pointer back into a package-relative offset.
  header->first_item = offset + (uint32_t)(first - group);
  return true;
}

bool ReadFileTableItem(const uint8_t* item, uint32_t available, uint32_t group_left, FileTableItem* result) {
  const uint8_t* limit = item + (available < group_left ? available : group_left);
  const uint8_t* fields = SkipText(item, limit);
  // Five bytes follow the name: a 4-byte depth and one flag byte.
  if (!fields || limit - fields < 5) return false;
  result->name = (const char*)item;
  result->depth = (int32_t)ReadU32(fields);
  result->flags = fields[4];
  // A folder item is only the name and these five bytes; for example, the name "bin" gives 4 + 5 =
  // 9.
  result->size = (uint32_t)(fields + 5 - item);
  if (!(result->flags & kItemIsFile)) return true;
  const uint8_t* file = fields + 5;
  if ((uint32_t)(limit - file) < kFileItemFieldsSize) return false;
  result->attributes = ReadU32(file);
  result->times = file + 4;
  result->uncompressed_size = ReadU32(file + 32);
  result->version[0] = ReadU32(file + 36);
  result->version[1] = ReadU32(file + 40);
  result->stored_size = ReadU32(file + 44);
  result->data_offset = (uint32_t)(file + kFileItemFieldsSize - item);
  // limit lies within group_left, so data_offset <= group_left and this subtraction cannot wrap.
  if (group_left - result->data_offset < result->stored_size) return false;
  // A size that the stored bytes cannot make is damage, not a file to reserve room for.
  if (!IsPossibleFileSize(result->flags & kItemIsCompressed, result->stored_size, result->uncompressed_size)) {
    return false;
  }
  // size now covers the stored bytes, so it lands on the next item.
  result->size = result->data_offset + result->stored_size;
  return true;
}

// New string: the set folder-list entries 0..depth and the name, joined with backslashes.
char* BuildItemPath(const StringList& folders, const FileTableItem& item) {
  char* path = DuplicateText(folders.Get(0), 0);
  // A failed join leaves path null, which ends the loop and makes the result null.
  for (int d = 1; path && d <= item.depth; ++d) {
    // Unset entries are skipped instead of joined.
    if (!folders.Get(d)) continue;
    char* longer = JoinPath(path, folders.Get(d));
    FreeMemory(path);
    path = longer;
  }
  char* full = path ? JoinPath(path, item.name) : nullptr;
  FreeMemory(path);
  return full;
}

// Compares the most significant halves first, as unsigned numbers.
static int CompareVersions(const uint32_t a[2], const uint32_t b[2]) {
  if (a[0] != b[0]) return a[0] > b[0] ? 1 : -1;
  if (a[1] != b[1]) return a[1] > b[1] ? 1 : -1;
  return 0;
}

// Whether order (-1, 0, 1: packaged against existing) favours the packaged file under the mode.
static bool PassesModeTest(uint32_t overwrite_mode, int order) {
  if (overwrite_mode == kOverwriteIfNewer) return order > 0;
  if (overwrite_mode == kOverwriteIfSameOrNewer) return order >= 0;
  // Any other mode passes only when the packaged side is lower (order -1).
  return order < 0;
}

bool ShouldReplaceExisting(uint32_t overwrite_mode, uint32_t basis, int time_order, bool has_version,
                           const uint32_t packaged[2], const uint32_t existing[2]) {
  if (overwrite_mode == kOverwriteAlways) return true;
  // Modes the format does not define keep the user's file, the choice that loses nothing.
  if (overwrite_mode > kOverwriteIfOlder) return false;
  bool time_test = PassesModeTest(overwrite_mode, time_order);
  // With no version, this test fails, but the basis rules below treat that case separately.
  bool version_test = has_version && PassesModeTest(overwrite_mode, CompareVersions(packaged, existing));
  if (basis == kCompareFileTime) return time_test;
  // A version basis with no version to compare replaces the file.
  if (basis == kCompareVersion) return !has_version || version_test;
  // For example, under kOverwriteIfNewer, a packaged file that is newer by time but older by
  // version keeps the existing one.
  if (basis == kCompareFileTimeAndVersion) return has_version ? time_test && version_test : time_test;
  // Any other basis does no comparison and replaces.
  return true;
}
