#include "file_table.h"

#include <limits>

#include "base/package_rules.h"
#include "zlib_deflate.h"

namespace tlv {

namespace {

constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

std::string DescribeGroup(std::size_t groupIndex, const FileGroup& group) {
  return "file group " + std::to_string(groupIndex + 1) + " (\"" + group.destination + "\")";
}

std::string DescribeEntry(std::size_t entryIndex, const FileTableEntry& entry) {
  return "entry " + std::to_string(entryIndex + 1) + " (\"" + entry.name + "\")";
}

// Empty when the name can stand as one path component.
std::string CheckEntryName(const std::string& name) {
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
  return "";
}

// `openDepth` is how many folder levels the entries so far have opened
// (OpenFoldersAfter, the rule the setup program places entries by).
std::string CheckEntryShape(const FileTableEntry& entry, std::int32_t openDepth) {
  std::string problem = CheckEntryName(entry.name);
  if (!problem.empty()) return problem;
  if (OpenFoldersAfter(openDepth, entry.depth, entry.kind == EntryKind::Folder) < 0) {
    return "has depth " + std::to_string(entry.depth) + " but only " +
           std::to_string(openDepth) + " folder level(s) are open before it";
  }
  if (entry.kind == EntryKind::Folder && !entry.data.empty()) return "is a folder but has data";
  if (entry.data.size() > kU32Max) return "is 4 GiB or larger";
  if (entry.kind == EntryKind::File && entry.storeMode == StoreMode::Prepared &&
      !IsPossibleFileSize(entry.preparedIsZlib, static_cast<std::uint32_t>(entry.data.size()), entry.uncompressedSize)) {
    return "declares " + std::to_string(entry.uncompressedSize) + " bytes, more or other than its " +
           std::to_string(entry.data.size()) + " stored bytes can make";
  }
  return "";
}

std::uint32_t UncompressedSize(const FileTableEntry& entry) {
  if (entry.storeMode == StoreMode::Prepared) return entry.uncompressedSize;
  return static_cast<std::uint32_t>(entry.data.size());
}

// Chooses the stored form of a file's data and the flag bit that says which.
// `stored` ends up pointing at the entry's own data or at `compressed`, so
// that data already in its final form is never copied.
bool ChooseStoredData(const FileTableEntry& entry, Bytes& compressed, const Bytes*& stored,
                      std::uint8_t& compressedFlag, std::string& error) {
  compressedFlag = 0;
  stored = &entry.data;
  if (entry.storeMode == StoreMode::Prepared) {
    if (entry.preparedIsZlib) compressedFlag = kItemIsCompressed;
    return true;
  }
  if (entry.storeMode == StoreMode::Raw) return true;
  std::string zlibError;
  if (!DeflateZlib(entry.data, StreamEnding::Finished, compressed, zlibError)) {
    error = "cannot be compressed: " + zlibError;
    return false;
  }
  if (entry.storeMode == StoreMode::Auto && compressed.size() >= entry.data.size()) return true;
  stored = &compressed;
  compressedFlag = kItemIsCompressed;
  return true;
}

bool AppendFileFields(Bytes& out, const FileTableEntry& entry, std::string& error) {
  Bytes compressed;
  const Bytes* stored = nullptr;
  std::uint8_t compressedFlag = 0;
  if (!ChooseStoredData(entry, compressed, stored, compressedFlag, error)) return false;
  if (stored->size() > kU32Max) {
    error = "compresses to 4 GiB or more";
    return false;
  }
  AppendU8(out, kItemIsFile | compressedFlag);
  AppendU32(out, entry.attributes);
  AppendU64(out, entry.creationTime);
  AppendU64(out, entry.lastAccessTime);
  AppendU64(out, entry.lastWriteTime);
  AppendU32(out, 0);  // size high: files are limited to 32-bit sizes
  AppendU32(out, UncompressedSize(entry));
  AppendU32(out, entry.versionMs);
  AppendU32(out, entry.versionLs);
  AppendU32(out, static_cast<std::uint32_t>(stored->size()));
  AppendBytes(out, *stored);
  return true;
}

bool AppendEntry(Bytes& out, const FileTableEntry& entry, std::string& error) {
  AppendString(out, entry.name);
  AppendU32(out, entry.depth);
  if (entry.kind == EntryKind::Folder) {
    AppendU8(out, 0);  // no flags: a folder
    return true;
  }
  return AppendFileFields(out, entry, error);
}

std::string CheckGroupTexts(const FileGroup& group) {
  if (ContainsNul(group.component)) return "has a NUL byte in its component name";
  if (ContainsNul(group.destination)) return "has a NUL byte in its destination folder";
  if (group.destination.empty()) return "has an empty destination folder";
  return "";
}

// Appends one group; `table` starts at offset 12 from P.
bool AppendGroup(Bytes& table, std::size_t groupIndex, const FileGroup& group,
                 std::uint64_t& installedSize, std::string& error) {
  const std::string groupName = DescribeGroup(groupIndex, group);
  std::string problem = CheckGroupTexts(group);
  if (!problem.empty()) {
    error = groupName + " " + problem;
    return false;
  }
  const std::size_t headerStart = table.size();
  AppendU32(table, 0);  // group end, known once the entries are written
  AppendU32(table, static_cast<std::uint32_t>(group.overwriteRule));
  AppendU32(table, static_cast<std::uint32_t>(group.comparisonBasis));
  AppendU32(table, group.shared ? 1 : 0);
  AppendU32(table, 0);  // reserved
  AppendString(table, group.component);
  AppendString(table, group.destination);

  std::int32_t openDepth = 0;
  for (std::size_t i = 0; i < group.entries.size(); ++i) {
    const FileTableEntry& entry = group.entries[i];
    problem = CheckEntryShape(entry, openDepth);
    const bool appended = problem.empty() && AppendEntry(table, entry, problem);
    if (!appended) {
      error = groupName + ", " + DescribeEntry(i, entry) + " " + problem;
      return false;
    }
    openDepth = OpenFoldersAfter(openDepth, entry.depth, entry.kind == EntryKind::Folder);
    if (entry.kind == EntryKind::File) installedSize += UncompressedSize(entry);
  }

  const std::uint64_t groupEnd = std::uint64_t{kPackageHeaderSize} + table.size();
  if (groupEnd > kU32Max) {
    error = groupName + " ends beyond the 4 GiB reach of package offsets";
    return false;
  }
  PatchU32(table, headerStart, static_cast<std::uint32_t>(groupEnd));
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

FileTableResult EncodeFileTable(const std::vector<FileGroup>& groups) {
  FileTableResult result;
  std::uint64_t installedSize = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!AppendGroup(result.table, i, groups[i], installedSize, result.error)) {
      result.table.clear();
      return result;
    }
  }
  if (installedSize > kU32Max) {
    result.table.clear();
    result.error = "the files add up to 4 GiB or more, beyond the installed-size field";
    return result;
  }
  result.installedSize = static_cast<std::uint32_t>(installedSize);
  return result;
}

}  // namespace tlv
