/*
 * Encodes file groups into the package's file table. WriteFileTable walks the groups in order. For
 * each group, WriteGroup appends a header with a placeholder group end, then checks and writes
 * each entry (CheckEntryShape, then WriteEntry and WriteFileFields), and finally patches the group
 * end in. Streamed entries are copied and completed by the caller's EntryPreparer before they are
 * checked, and their stored bytes go straight to the output. EncodeFileTable runs the same path on
 * an in-memory file that starts with a zeroed package header, so offsets come out relative to P.
 */
#include "file_table.h"

#include <limits>

#include "base/package_rules.h"
#include "zlib_deflate.h"

namespace tlv {

namespace {

// The ceiling for every size and offset field of the format, which are all 32-bit.
constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// Indexes are shown 1-based: groupIndex 0 appears as "file group 1".
std::string DescribeGroup(std::size_t groupIndex, const FileGroup& group) {
  return "file group " + std::to_string(groupIndex + 1) + " (\"" + group.destination + "\")";
}

std::string DescribeEntry(std::size_t entryIndex, const FileTableEntry& entry) {
  return "entry " + std::to_string(entryIndex + 1) + " (\"" + entry.name + "\")";
}

// Empty when the name can stand as one path component.
std::string CheckEntryName(const std::string& name) {
  // The NUL check must come before the c_str() calls below. Those calls would see only the text up
  // to the first NUL, so a name like "a\0/b" would look like a plain "a".
  if (name.empty()) return "has an empty name";
  if (ContainsNul(name)) return "has a NUL byte in its name";
  if (name.find_first_of("\\/") != std::string::npos) return "has a path separator in its name";
  if (name == "." || name == "..") return "is named \".\" or \"..\"";
  // The setup program refuses every name this rule refuses, as a damaged file table.
  if (IsDeviceName(name.c_str())) return "is named after a device (CON, NUL, COM1, ...)";
  if (!IsPlainName(name.c_str())) {
    return "has a name that is no plain file name (a comma, control character, drive, wildcard or reserved "
           "character, or only dots and blanks)";
  }
  // An empty result means the name passed every rule.
  return "";
}

// `openDepth` is how many folder levels the entries so far have opened
// (OpenFoldersAfter, the rule the setup program places entries by).
std::string CheckEntryShape(const FileTableEntry& entry, std::int32_t openDepth) {
  // Name problems are reported before depth or size problems.
  std::string problem = CheckEntryName(entry.name);
  if (!problem.empty()) return problem;
  // A negative result from OpenFoldersAfter means the entry is deeper than the folders written
  // before it in this group allow.
  if (OpenFoldersAfter(openDepth, entry.depth, entry.kind == EntryKind::Folder) < 0) {
    return "has depth " + std::to_string(entry.depth) + " but only " +
           std::to_string(openDepth) + " folder level(s) are open before it";
  }
  if (entry.kind == EntryKind::Folder && !entry.data.empty()) return "is a folder but has data";
  const bool streamed = entry.storeMode == StoreMode::Streamed;
  // A Streamed entry holds no data of its own, so its size is the `storedSize` its preparer filled
  // in.
  const std::uint64_t stored = streamed ? entry.storedSize : entry.data.size();
  // This is checked before the cast to uint32 below, so that cast never cuts a size.
  if (stored > kU32Max) return "is 4 GiB or larger";
  // Only Prepared and Streamed files declare an `uncompressedSize` that does not come from the
  // data itself. IsPossibleFileSize tests whether their stored bytes can stand for that many
  // bytes.
  if (entry.kind == EntryKind::File && (entry.storeMode == StoreMode::Prepared || streamed) &&
      !IsPossibleFileSize(entry.preparedIsZlib, static_cast<std::uint32_t>(stored), entry.uncompressedSize)) {
    return "declares " + std::to_string(entry.uncompressedSize) + " bytes, more or other than its " +
           std::to_string(stored) + " stored bytes can make";
  }
  return "";
}

// Raw, Compressed and Auto entries report their data size. CheckEntryShape has already refused
// data beyond kU32Max, so the cast keeps the whole count.
std::uint32_t UncompressedSize(const FileTableEntry& entry) {
  if (entry.storeMode == StoreMode::Prepared || entry.storeMode == StoreMode::Streamed) return entry.uncompressedSize;
  return static_cast<std::uint32_t>(entry.data.size());
}

// Chooses the stored form of a file's data and the flag bit that says which.
// `stored` ends up pointing at the entry's own data or at `compressed`, so
// that data already in its final form is never copied.
bool ChooseStoredData(const FileTableEntry& entry, Bytes& compressed, const Bytes*& stored,
                      std::uint8_t& compressedFlag, std::string& error) {
  // Both outputs are reset first, so every return leaves them describing the entry's own data
  // unless compression is chosen.
  compressedFlag = 0;
  stored = &entry.data;
  // Prepared and Streamed bytes are already in final form. The flag only echoes `preparedIsZlib`.
  // For Streamed, `stored` points at empty data.
  if (entry.storeMode == StoreMode::Prepared || entry.storeMode == StoreMode::Streamed) {
    if (entry.preparedIsZlib) compressedFlag = kItemIsCompressed;
    return true;
  }
  if (entry.storeMode == StoreMode::Raw) return true;
  std::string zlibError;
  // Both Compressed and Auto deflate the data. They differ only in which result they keep.
  if (!DeflateZlib(entry.data, StreamEnding::Finished, compressed, zlibError)) {
    error = "cannot be compressed: " + zlibError;
    return false;
  }
  // Auto keeps the uncompressed data when deflate does not make it smaller. For example, 100 bytes
  // that deflate to 108 (or to exactly 100) are stored raw with flag 0, while 100 bytes that
  // deflate to 40 are stored compressed.
  if (entry.storeMode == StoreMode::Auto && compressed.size() >= entry.data.size()) return true;
  stored = &compressed;
  compressedFlag = kItemIsCompressed;
  return true;
}

bool WriteFileFields(ProgramFile& out, const FileTableEntry& entry, std::string& error) {
  Bytes compressed;
  const Bytes* stored = nullptr;
  std::uint8_t compressedFlag = 0;
  if (!ChooseStoredData(entry, compressed, stored, compressedFlag, error)) return false;
  const bool streamed = entry.storeMode == StoreMode::Streamed;
  // This is checked again here because Compressed mode keeps a zlib stream even when it is larger
  // than the data. Data just under 4 GiB can therefore grow past the 32-bit field.
  const std::uint64_t storedSize = streamed ? entry.storedSize : stored->size();
  if (storedSize > kU32Max) {
    error = "compresses to 4 GiB or more";
    return false;
  }
  Bytes fields;
  // A single flag byte carries both the file bit and, when set, the compressed bit.
  AppendU8(fields, kItemIsFile | compressedFlag);
  AppendU32(fields, entry.attributes);
  AppendU64(fields, entry.creationTime);
  AppendU64(fields, entry.lastAccessTime);
  AppendU64(fields, entry.lastWriteTime);
  AppendU32(fields, 0);  // size high: files are limited to 32-bit sizes
  AppendU32(fields, UncompressedSize(entry));
  AppendU32(fields, entry.versionMs);
  AppendU32(fields, entry.versionLs);
  AppendU32(fields, static_cast<std::uint32_t>(storedSize));
  // Non-streamed data rides in the same buffer as its fields. Streamed bytes are appended
  // afterwards by `writeStored`, so they are never gathered in memory.
  if (!streamed) AppendBytes(fields, *stored);
  if (!out.Append(fields)) {
    error = "cannot be written to the setup program";
    return false;
  }
  if (!streamed) return true;
  // The expected end is recorded before the callback runs, so that the callback's output can be
  // checked against the stored size already written.
  const std::uint64_t end = out.Size() + storedSize;
  const ByteWriter write = [&out](const std::uint8_t* data, std::size_t size) { return out.Append(data, size); };
  // A Streamed entry without `writeStored` counts as a failure. The generic message is used only
  // when the callback left `error` empty.
  if (!entry.writeStored || !entry.writeStored(write, error)) {
    if (error.empty()) error = "cannot be written to the setup program";
    return false;
  }
  // The stored-size field is already in the file, so a callback that writes, say, 990 bytes where
  // `storedSize` is 1000 would misplace everything after it. Such an entry is refused.
  if (out.Size() != end) {
    error = "changed its size while the setup program was written";
    return false;
  }
  return true;
}

bool WriteEntry(ProgramFile& out, const FileTableEntry& entry, std::string& error) {
  Bytes head;
  // Each entry begins with its NUL-ended name and its depth. A folder ends with a zero flag byte,
  // while a file's flag byte opens WriteFileFields.
  AppendString(head, entry.name);
  AppendU32(head, entry.depth);
  if (entry.kind == EntryKind::Folder) {
    AppendU8(head, 0);  // no flags: a folder
    return out.Append(head);
  }
  // The file fields are written only if the head was appended, so they never land without their
  // name and depth.
  return out.Append(head) && WriteFileFields(out, entry, error);
}

// Texts are written NUL-ended, so a NUL inside one would end it early for any reader.
std::string CheckGroupTexts(const FileGroup& group) {
  if (ContainsNul(group.component)) return "has a NUL byte in its component name";
  if (ContainsNul(group.destination)) return "has a NUL byte in its destination folder";
  if (group.destination.empty()) return "has an empty destination folder";
  return "";
}

// Appends one group to `out`, whose byte `packageStart` is P.
bool WriteGroup(ProgramFile& out, std::uint64_t packageStart, std::size_t groupIndex, const FileGroup& group,
                const EntryPreparer& prepare, std::uint64_t& installedSize, std::string& error) {
  const std::string groupName = DescribeGroup(groupIndex, group);
  std::string problem = CheckGroupTexts(group);
  if (!problem.empty()) {
    error = groupName + " " + problem;
    return false;
  }
  // This is the absolute position of the group-end placeholder, which is patched once all entries
  // are in.
  const std::uint64_t headerStart = out.Size();
  Bytes header;
  AppendU32(header, 0);  // group end, known once the entries are written
  AppendU32(header, static_cast<std::uint32_t>(group.overwriteRule));
  AppendU32(header, static_cast<std::uint32_t>(group.comparisonBasis));
  AppendU32(header, group.shared ? 1 : 0);
  AppendU32(header, 0);  // reserved
  AppendString(header, group.component);
  AppendString(header, group.destination);
  out.Append(header);

  // Depth counts from the group's destination, so each group starts with no folder levels open.
  std::int32_t openDepth = 0;
  for (std::size_t i = 0; i < group.entries.size(); ++i) {
    // Streamed entries are completed on a copy, so the caller's groups stay unchanged.
    FileTableEntry streamed;
    const bool isStreamed = group.entries[i].kind == EntryKind::File && group.entries[i].storeMode == StoreMode::Streamed;
    if (isStreamed) {
      streamed = group.entries[i];
      // EncodeFileTable passes no preparer, so any Streamed entry makes it fail.
      if (!prepare || !prepare(streamed, problem)) {
        error = groupName + ", " + DescribeEntry(i, group.entries[i]) + " " + problem;
        return false;
      }
    }
    const FileTableEntry& entry = isStreamed ? streamed : group.entries[i];
    // The shape is checked on the prepared copy because a Streamed entry's sizes exist only after
    // `prepare` has run.
    problem = CheckEntryShape(entry, openDepth);
    const bool written = problem.empty() && WriteEntry(out, entry, problem);
    if (!written) {
      error = groupName + ", " + DescribeEntry(i, entry) + " " + problem;
      return false;
    }
    // The open depth advances only after the entry is written. It then governs the depth the next
    // entry may have.
    openDepth = OpenFoldersAfter(openDepth, entry.depth, entry.kind == EntryKind::Folder);
    // Only files add to the installed size. Prepared and Streamed files add their declared
    // uncompressed size.
    if (entry.kind == EntryKind::File) installedSize += UncompressedSize(entry);
  }

  // The group end is relative to P and marks where the next group begins. With P at 1000 and the
  // file at 5000 bytes after the entries, it is 4000.
  const std::uint64_t groupEnd = out.Size() - packageStart;
  if (groupEnd > kU32Max) {
    error = groupName + " ends beyond the 4 GiB reach of package offsets";
    return false;
  }
  if (!out.PatchU32At(headerStart, static_cast<std::uint32_t>(groupEnd))) {
    error = "the setup program cannot be written";
    return false;
  }
  return true;
}

}  // namespace

FileTableEntry MakeFolderEntry(const std::string& name, std::uint32_t depth) {
  FileTableEntry entry;
  entry.kind = EntryKind::Folder;
  entry.name = name;
  entry.depth = depth;
  return entry;
}

FileTableEntry MakeFileEntry(const std::string& name, std::uint32_t depth, Bytes data,
                             StoreMode storeMode) {
  FileTableEntry entry;
  entry.kind = EntryKind::File;
  entry.name = name;
  entry.depth = depth;
  entry.storeMode = storeMode;
  entry.data = std::move(data);
  return entry;
}

// The installed size is summed in 64 bits across all groups, so a total beyond 32 bits is caught
// below rather than wrapping. A return of 0 is also a valid total for groups without files, so
// callers must test `error`.
std::uint32_t WriteFileTable(const std::vector<FileGroup>& groups, ProgramFile& out, std::uint64_t packageStart,
                             const EntryPreparer& prepare, std::string& error) {
  std::uint64_t installedSize = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!WriteGroup(out, packageStart, i, groups[i], prepare, installedSize, error)) return 0;
  }
  if (installedSize > kU32Max) {
    error = "the files add up to 4 GiB or more, beyond the installed-size field";
    return 0;
  }
  return static_cast<std::uint32_t>(installedSize);
}

FileTableResult EncodeFileTable(const std::vector<FileGroup>& groups) {
  FileTableResult result;
  // The table follows the package header, which stands in front of it while it is written.
  MemoryProgramFile table;
  // Twelve zero bytes stand where the package header would be, and P is 0. Group ends therefore
  // come out exactly as in a real program, with the first group at offset 12.
  table.bytes.assign(kPackageHeaderSize, 0);
  result.installedSize = WriteFileTable(groups, table, 0, nullptr, result.error);
  if (!result.ok()) {
    result.installedSize = 0;
    return result;
  }
  // The placeholder header is dropped, leaving only the groups.
  result.table.assign(table.bytes.begin() + kPackageHeaderSize, table.bytes.end());
  return result;
}

}  // namespace tlv
