// The file table of a package: file groups, each a header and its folder
// and file entries written depth-first.
//
// A group header holds the group end (offset of the next group, relative
// to the package start P), the overwrite rule, the comparison basis, the
// shared flag, a reserved 0, the component name and the destination folder.
// Every entry starts with its name, its depth below the destination and a
// flag byte; file entries go on with the fields of a directory listing
// (attributes, three FILETIMEs, size high and low), the version, the stored
// size and the data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/package_numbers.h"
#include "little_endian.h"
#include "program_file.h"

namespace tlv {

// The table starts right after the 12-byte package header, so that is the
// offset of the first group relative to P.
using ::kPackageHeaderSize;

// What happens to a file that already exists on the target machine.
// Values outside this list may be cast in for tests of odd packages.
enum class OverwriteRule : std::uint32_t {
  Always = kOverwriteAlways,
  IfNewer = kOverwriteIfNewer,
  IfSameOrNewer = kOverwriteIfSameOrNewer,
  IfOlder = kOverwriteIfOlder,
  Never = kOverwriteNever,
};

// What IfNewer, IfSameOrNewer and IfOlder compare.
enum class ComparisonBasis : std::uint32_t {
  FileTime = kCompareFileTime,
  Version = kCompareVersion,
  FileTimeAndVersion = kCompareFileTimeAndVersion,
};

enum class StoreMode {
  Raw,         // data stored as it is
  Compressed,  // data stored as a zlib stream, even when that is larger
  Auto,        // compressed only when the zlib stream is smaller
  Prepared,    // `data` is already in its stored form; `preparedIsZlib` and
               // `uncompressedSize` describe it. Lets a caller compress many
               // files in parallel before the table is written.
  Streamed,    // like Prepared, but the stored bytes are not held here: the
               // caller's EntryPreparer fills in the entry just before it is
               // written (`storedSize`, `writeStored` and the fields above),
               // so that a package need never be in memory as a whole.
};

enum class EntryKind { Folder, File };

constexpr std::uint32_t kFileAttributeReadOnly = 0x01;
constexpr std::uint32_t kFileAttributeHidden = 0x02;
constexpr std::uint32_t kFileAttributeArchive = 0x20;
constexpr std::uint32_t kFileAttributeNormal = 0x80;

// One folder or file. Depth counts folder levels below the group's
// destination; an entry may only be as deep as the folders written before
// it in the same group allow (depth-first order). The fields after `depth`
// belong to file entries; a folder entry must leave `data` empty.
struct FileTableEntry {
  EntryKind kind = EntryKind::File;
  std::string name;  // one path component: no separators, not "." or ".."
  std::uint32_t depth = 0;
  std::uint32_t attributes = kFileAttributeNormal;  // FILE_ATTRIBUTE_* bits
  std::uint64_t creationTime = 0;    // FILETIME, UTC
  std::uint64_t lastAccessTime = 0;  // FILETIME
  std::uint64_t lastWriteTime = 0;   // FILETIME; the overwrite rules compare it
  std::uint32_t versionMs = 0;       // major << 16 | minor; 0 without a version resource
  std::uint32_t versionLs = 0;       // build << 16 | revision
  StoreMode storeMode = StoreMode::Auto;
  Bytes data;  // uncompressed contents, below 4 GiB (stored form for Prepared)
  bool preparedIsZlib = false;        // Prepared only: `data` is a zlib stream
  std::uint32_t uncompressedSize = 0;  // Prepared and Streamed: the size the stored bytes stand for
  std::uint64_t storedSize = 0;        // Streamed only
  // Streamed only: hands exactly `storedSize` stored bytes to `write`; false
  // with `error` set when they cannot be had.
  std::function<bool(const ByteWriter& write, std::string& error)> writeStored;
};

FileTableEntry MakeFolderEntry(const std::string& name, std::uint32_t depth);
FileTableEntry MakeFileEntry(const std::string& name, std::uint32_t depth, Bytes data,
                             StoreMode storeMode = StoreMode::Auto);

struct FileGroup {
  OverwriteRule overwriteRule = OverwriteRule::Always;
  ComparisonBasis comparisonBasis = ComparisonBasis::FileTime;
  bool shared = false;      // reference-count every file of the group
  std::string component;    // empty: installed whatever the user selects
  std::string destination;  // e.g. "%InstallPath%" or "<ProgramFiles>\\App"
  std::vector<FileTableEntry> entries;  // depth-first
};

struct FileTableResult {
  std::string error;                // empty on success
  Bytes table;                      // all groups; belongs at offset 12 from P
  std::uint32_t installedSize = 0;  // sum of the uncompressed file sizes
  bool ok() const { return error.empty(); }
};

// Encodes the groups in order. Refuses, with a message naming the group and
// entry, names that are not one path component, text with NUL bytes, an
// empty destination, entries deeper than the folders before them, folder
// entries with data, and sizes that do not fit the format's 32-bit fields.
FileTableResult EncodeFileTable(const std::vector<FileGroup>& groups);

// Completes a Streamed entry (a copy of the one in the group) right before it
// is written; false with `error` set when its data cannot be had. Called in
// table order.
using EntryPreparer = std::function<bool(FileTableEntry& entry, std::string& error)>;

// The same table as EncodeFileTable makes, appended to `out`, whose byte
// `packageStart` is P. Streamed entries go through `prepare`. Returns the
// installed size; on failure sets `error` (what was appended stays).
std::uint32_t WriteFileTable(const std::vector<FileGroup>& groups, ProgramFile& out, std::uint64_t packageStart,
                             const EntryPreparer& prepare, std::string& error);

}  // namespace tlv
