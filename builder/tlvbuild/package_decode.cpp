/*
 * Reads a setup program's bytes back into a DecodedProgram. Each inconsistency is noted with the
 * place it was found, and decoding carries on wherever the rest can still be read.
 * DecodeSetupProgram runs the steps in order. ReadHeaders checks the MS-DOS header, the checksum,
 * the signature and the package header, and only if it succeeds are the settings inflated and
 * walked as typed records and the file table walked group by group. The file table lies between
 * the package header and the settings block, both placed by offsets from the package offset;
 * helpers turn file times, versions and attributes into text.
 */
#include "package_decode.h"

#include <zlib.h>

#include <cstdio>
#include <algorithm>

#include "base/package_rules.h"
#include "languages.h"
#include "package_writer.h"
#include "stub_branding.h"
#include "record_decode.h"
#include "settings_stream.h"
#include "vocabulary.h"

namespace tlvbuild {

namespace {

// Example: 0x1A0 gives "file offset 0x1A0".
std::string Offset(std::uint64_t offset) {
  char text[32];
  std::snprintf(text, sizeof text, "file offset 0x%llX", static_cast<unsigned long long>(offset));
  return text;
}

// Reads little-endian with no bounds check, so callers must make sure at + 4 lies within bytes.
std::uint32_t U32(const tlv::Bytes& bytes, std::uint64_t at) {
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Reads the low word first, then the high word.
std::uint64_t U64(const tlv::Bytes& bytes, std::uint64_t at) {
  return U32(bytes, at) | static_cast<std::uint64_t>(U32(bytes, at + 4)) << 32;
}

void Note(DecodedProgram& program, std::string where, std::string problem) {
  program.problems.push_back({std::move(where), std::move(problem)});
}

// -------------------------------------------------------------- headers

// Signing leaves the package alone and adds a certificate table at the end,
// named by the PE header's certificate directory entry.
void ReadSignature(const tlv::Bytes& bytes, DecodedProgram& program) {
  // The PE header offset is taken from two little-endian bytes of the field.
  const std::uint64_t pe = bytes[tlv::kPeHeaderPointerField] | bytes[tlv::kPeHeaderPointerField + 1] << 8;
  // The whole certificate entry must lie inside the file and end no further than kChecksumStart +
  // kChecksumPieceSize. Otherwise nothing is read and the signature fields keep their defaults.
  if (pe + tlv::kCertificateEntryEnd > std::min<std::uint64_t>(bytes.size(), tlv::kChecksumStart + tlv::kChecksumPieceSize)) {
    return;
  }
  program.signatureOffset = U32(bytes, pe + tlv::kCertificateEntryField);
  program.signatureSize = U32(bytes, pe + tlv::kCertificateEntryField + 4);
  // A size of 0 means there is no certificate table.
  if (program.signatureSize == 0) return;
  // The sum is taken in 64 bits so the two 32-bit fields cannot wrap. A table that ends before or
  // after the file's end is noted, not rejected.
  if (std::uint64_t{program.signatureOffset} + program.signatureSize != bytes.size()) {
    Note(program, Offset(pe + tlv::kCertificateEntryField),
         "the certificate table (" + std::to_string(program.signatureSize) + " bytes at " +
             std::to_string(program.signatureOffset) + ") does not end the file");
  }
}

bool ReadHeaders(const tlv::Bytes& bytes, DecodedProgram& program) {
  // Anything shorter than the MS-DOS header, or not starting with "MZ", ends decoding at once.
  if (bytes.size() < tlv::kDosHeaderSize || bytes[0] != 'M' || bytes[1] != 'Z') {
    Note(program, Offset(0), "the file is no Windows program: it does not start with a 64-byte MS-DOS header");
    return false;
  }
  // The package offset is a 16-bit little-endian field.
  program.packageOffset = static_cast<std::uint32_t>(bytes[kPackageOffsetField] | bytes[kPackageOffsetField + 1] << 8);
  program.settingsReadSize = U32(bytes, tlv::kSettingsReadSizeField);
  program.storedChecksum = U32(bytes, tlv::kChecksumField);
  program.computedChecksum = tlv::ComputeProgramChecksum(bytes);
  program.checksumMatches = program.storedChecksum == program.computedChecksum;
  // A wrong checksum is only noted; decoding goes on, so the damage can still be located.
  if (!program.checksumMatches) {
    char text[96];
    std::snprintf(text, sizeof text, "the checksum is 0x%08X, but the header says 0x%08X",
                  static_cast<unsigned>(program.computedChecksum), static_cast<unsigned>(program.storedChecksum));
    Note(program, Offset(tlv::kChecksumField), text);
  }
  ReadSignature(bytes, program);
  const std::uint64_t p = program.packageOffset;
  // The package header must start after the MS-DOS header and fit inside the file; otherwise
  // nothing further can be located.
  if (p < tlv::kDosHeaderSize || p + tlv::kPackageHeaderSize > bytes.size()) {
    Note(program, Offset(tlv::kPackageOffsetField),
         "the package offset " + std::to_string(p) + " leaves no room for a package header in a file of " +
             std::to_string(bytes.size()) + " bytes");
    return false;
  }
  program.hasPackageHeader = true;
  program.headerSize = U32(bytes, p);
  program.settingsOffset = U32(bytes, p + kSettingsOffsetField);
  program.installedSize = U32(bytes, p + kInstalledSizeField);
  // A header of the wrong size is noted, but the fields are still read at their usual places.
  if (program.headerSize != tlv::kPackageHeaderSize) {
    Note(program, Offset(p), "the package header size is " + std::to_string(program.headerSize) + ", not 12");
  }
  // The settings offset is relative to the package offset. It must point past the package header
  // and leave room for the block's size field, which InflateSettings reads without a check of its
  // own.
  if (program.settingsOffset < tlv::kPackageHeaderSize ||
      p + program.settingsOffset + kSettingsBlockSizeField > bytes.size()) {
    Note(program, Offset(p + kSettingsOffsetField), "the settings offset " + std::to_string(program.settingsOffset) +
                                     " points outside the file");
    return false;
  }
  return true;
}

// ------------------------------------------------------------- settings

tlv::Bytes InflateSettings(const tlv::Bytes& bytes, DecodedProgram& program) {
  // The block starts with the announced uncompressed size, and the zlib stream follows it.
  // ReadHeaders made sure streamStart lies within the file, so available cannot wrap.
  const std::uint64_t block = static_cast<std::uint64_t>(program.packageOffset) + program.settingsOffset;
  program.settingsSize = U32(bytes, block);
  const std::uint64_t streamStart = block + kSettingsBlockSizeField;
  const std::uint64_t available = bytes.size() - streamStart;
  // At most settingsReadSize compressed bytes are fed to zlib, and never more than the file holds.
  const std::uint64_t readSize = std::min<std::uint64_t>(program.settingsReadSize, available);
  // zlib never inflates more than about 1032 bytes from one, so a larger
  // announced size is damage; it must not make us allocate gigabytes.
  const std::uint64_t possible = readSize * 1032 + 1024;
  // Example: 100 compressed bytes allow at most 100 * 1032 + 1024 = 104224 bytes. The buffer is
  // capped there, while a larger announced size is only noted.
  if (program.settingsSize > possible) {
    Note(program, Offset(block), "the settings block announces " + std::to_string(program.settingsSize) +
                                     " bytes, more than its " + std::to_string(readSize) + " compressed bytes can hold");
  }
  tlv::Bytes stream(static_cast<std::size_t>(std::min<std::uint64_t>(program.settingsSize, possible)));
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    Note(program, Offset(streamStart), "zlib cannot start");
    return {};
  }
  zs.next_in = const_cast<Bytef*>(bytes.data() + streamStart);
  zs.avail_in = static_cast<uInt>(readSize);
  zs.next_out = stream.data();
  zs.avail_out = static_cast<uInt>(stream.size());
  // One inflate call into a buffer of exactly the capped size. zlib stops when the buffer is full,
  // when the input runs out, or at damage.
  const int code = inflate(&zs, Z_SYNC_FLUSH);
  program.settingsInflated = static_cast<std::uint32_t>(zs.total_out);
  const std::uint64_t consumed = zs.total_in;
  const std::string zlibMessage = zs.msg ? zs.msg : "data error";
  inflateEnd(&zs);
  // Only these codes count as damage. A stream that simply runs short is noted below from the byte
  // count.
  if (code == Z_DATA_ERROR || code == Z_NEED_DICT || code == Z_STREAM_ERROR) {
    Note(program, Offset(streamStart + consumed), "the compressed settings are damaged here (zlib: " + zlibMessage + ")");
  }
  if (program.settingsInflated < program.settingsSize) {
    Note(program, Offset(block), "the settings inflate to " + std::to_string(program.settingsInflated) +
                                     " of the " + std::to_string(program.settingsSize) + " bytes the block announces");
  }
  // The stream keeps only the bytes actually inflated, so WalkRecords never reads the zeroed rest
  // of the buffer.
  stream.resize(program.settingsInflated);
  return stream;
}

// Looks ahead for the first language-list record, whose payload holds a 16-bit language id from
// its second byte, so that records before it are decoded in the right code page. It stops at the
// end marker or at a record that overruns, and gives 1252 when no list is found.
int FirstLanguageCodePage(const tlv::Bytes& stream) {
  for (std::size_t at = 0; at + 8 <= stream.size();) {
    const std::int32_t type = static_cast<std::int32_t>(U32(stream, at));
    const std::uint32_t length = U32(stream, at + 4);
    // The length is checked by subtraction after at + 8 <= size, so a huge length cannot wrap.
    if (type == kRecordStreamEnd || length > stream.size() - at - 8) break;
    if (type == kLanguageListRecord && length >= 3) return DefaultCodePageForLanguage(static_cast<std::uint16_t>(stream[at + 9] | stream[at + 10] << 8));
    at += 8 + length;
  }
  return 1252;
}

// Each record is a 4-byte type, a 4-byte length and that many bytes of payload, and the stream
// ends with the terminator type. Every record found is decoded and kept. The walk stops at the
// terminator or at the first record that cannot be framed.
void WalkRecords(const tlv::Bytes& stream, DecodedProgram& program) {
  program.textCodePage = FirstLanguageCodePage(stream);
  std::size_t at = 0;
  while (true) {
    if (at + 4 > stream.size()) {
      Note(program, "settings stream offset " + std::to_string(at), "the settings end before their terminator (-1)");
      return;
    }
    const std::int32_t type = static_cast<std::int32_t>(U32(stream, at));
    if (type == tlv::kSettingsStreamEnd) {
      // Bytes after the terminator are noted but not read.
      if (at + 4 != stream.size()) {
        Note(program, "settings stream offset " + std::to_string(at + 4),
             std::to_string(stream.size() - at - 4) + " bytes follow the terminator");
      }
      return;
    }
    // Both the 8-byte record head and the payload must fit; the length is checked by subtraction
    // so it cannot wrap.
    if (at + 8 > stream.size() || U32(stream, at + 4) > stream.size() - at - 8) {
      Note(program, "settings stream offset " + std::to_string(at),
           "a record of type " + std::to_string(type) + " runs past the end of the settings");
      return;
    }
    const std::uint32_t length = U32(stream, at + 4);
    program.records.push_back(
        DecodeSettingsRecord(type, stream.data() + at + 8, length, at, program.textCodePage, program.problems));
    at += 8 + length;
  }
}

// ----------------------------------------------------------- file table

struct TableWalk {
  const tlv::Bytes& bytes;
  DecodedProgram& program;
  // Invariant: at never passes end, which Has relies on when it computes end - at.
  std::uint64_t at;   // file offset
  std::uint64_t end;  // where the current group ends
  // After the first failure every read returns 0 or "", and failedField keeps the first field that
  // did not fit. Callers can therefore read a run of fields and check once.
  bool failed = false;
  std::string failedField;

  bool Has(std::uint64_t count) const { return count <= end - at; }
  std::uint32_t Read32(const char* field) {
    if (failed || !Has(4)) {
      Fail(field);
      return 0;
    }
    const std::uint32_t value = U32(bytes, at);
    at += 4;
    return value;
  }
  // Reads a NUL-terminated string that must end inside the group. The bytes are kept as they are,
  // without code page conversion, and at moves past the NUL.
  std::string ReadString(const char* field) {
    if (failed) return "";
    for (std::uint64_t i = at; i < end; ++i) {
      if (bytes[i] == 0) {
        std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(i));
        at = i + 1;
        return text;
      }
    }
    Fail(field);
    return "";
  }
  void Fail(const char* field) {
    if (!failed) failedField = field;
    failed = true;
  }
};

// Reads the fixed-size file fields at their offsets, then skips the stored data, whose start is
// kept in dataOffset. Fails when either the fields or the data do not fit in the group.
bool ReadFileFields(TableWalk& walk, DecodedEntry& entry) {
  if (!walk.Has(kFileItemFieldsSize)) {
    walk.Fail("file fields");
    return false;
  }
  entry.attributes = U32(walk.bytes, walk.at);
  entry.creationTime = U64(walk.bytes, walk.at + 4);
  entry.lastAccessTime = U64(walk.bytes, walk.at + 12);
  entry.lastWriteTime = U64(walk.bytes, walk.at + 20);
  entry.size = U32(walk.bytes, walk.at + 32);
  entry.versionMs = U32(walk.bytes, walk.at + 36);
  entry.versionLs = U32(walk.bytes, walk.at + 40);
  entry.storedSize = U32(walk.bytes, walk.at + 44);
  walk.at += kFileItemFieldsSize;
  entry.dataOffset = walk.at;
  if (!walk.Has(entry.storedSize)) {
    walk.Fail("file data");
    return false;
  }
  walk.at += entry.storedSize;
  return true;
}

// Entries are placed by the setup program's own rule (OpenFoldersAfter), and the walk ends where the
// setup program would stop: at an entry it reports as damage. False when it stopped there.
bool ReadEntries(TableWalk& walk, DecodedGroup& group) {
  // folders[d] is the name of the folder open at depth d; it is used to build each entry's path.
  std::vector<std::string> folders;  // path components by depth
  std::int32_t openDepth = 0;
  while (walk.at < walk.end && !walk.failed) {
    DecodedEntry entry;
    entry.fileOffset = walk.at;
    entry.name = walk.ReadString("entry name");
    entry.depth = walk.Read32("entry depth");
    // Name and depth are read first. A failure there, or no byte left for the flags, ends the walk
    // of the group.
    if (walk.failed || !walk.Has(1)) {
      walk.Fail("entry flags");
      return false;
    }
    entry.flags = walk.bytes[walk.at++];
    // The kItemIsFile bit tells files from folders; only files carry the file fields and data.
    entry.isFolder = (entry.flags & kItemIsFile) == 0;
    if (!entry.isFolder && !ReadFileFields(walk, entry)) return false;
    // A negative result is the setup program's own rule for an entry it cannot place.
    const std::int32_t open = OpenFoldersAfter(openDepth, entry.depth, entry.isFolder);
    if (open < 0) {
      Note(walk.program, Offset(entry.fileOffset),
           "\"" + entry.name + "\" lies " + std::to_string(entry.depth) + " folders deep, but only " +
               std::to_string(openDepth) + " are open before it; the setup program stops here");
      return false;
    }
    if (!IsPlainName(entry.name.c_str())) {
      Note(walk.program, Offset(entry.fileOffset),
           "\"" + entry.name + "\" is no plain file name (separator, drive, device, comma, control character or "
               "only dots); the setup program stops here");
      return false;
    }
    if (!entry.isFolder && !IsPossibleFileSize(entry.compressed(), entry.storedSize, entry.size)) {
      Note(walk.program, Offset(entry.fileOffset),
           "\"" + entry.name + "\" declares " + std::to_string(entry.size) + " bytes, which its " +
               std::to_string(entry.storedSize) + " stored bytes cannot make; the setup program stops here");
      return false;
    }
    // Example: folder "a" at depth 0, folder "b" at depth 1 and file "c.txt" at depth 2 give the
    // path "a\b\c.txt". The path is built only after the checks above.
    for (std::uint32_t i = 0; i < entry.depth; ++i) entry.path += folders[i] + "\\";
    entry.path += entry.name;
    if (entry.isFolder) {
      // A folder cuts the stack back to its own depth and is then pushed, so a later folder at a
      // shallower depth replaces the deeper ones.
      folders.resize(entry.depth);
      folders.push_back(entry.name);
    }
    openDepth = open;
    group.entries.push_back(entry);
  }
  // Reaching the group's end without a failed read counts as whole.
  return !walk.failed;
}

void WalkFileTable(const tlv::Bytes& bytes, DecodedProgram& program) {
  const std::uint64_t p = program.packageOffset;
  const std::uint64_t tableEnd = p + program.settingsOffset;
  // Groups follow the package header back to back, up to the settings block.
  std::uint64_t at = p + tlv::kPackageHeaderSize;
  while (at < tableEnd) {
    DecodedGroup group;
    group.fileOffset = at;
    if (tableEnd - at < kFileGroupHeaderSize) {
      Note(program, Offset(at), "a file group header is cut off by the end of the file table");
      return;
    }
    // The group's end is relative to the package offset, like the settings offset.
    group.end = U32(bytes, at);
    group.overwriteRule = U32(bytes, at + 4);
    group.comparisonBasis = U32(bytes, at + 8);
    group.shared = U32(bytes, at + 12);
    const std::uint64_t groupEnd = p + group.end;
    // The end must lie after this group's start and not past the table, so each step of the loop
    // moves forward and the loop ends.
    if (groupEnd <= at || groupEnd > tableEnd) {
      Note(program, Offset(at), "the group end " + std::to_string(group.end) +
                                    " does not lie between this group and the end of the file table (" +
                                    std::to_string(program.settingsOffset) + ")");
      return;
    }
    TableWalk walk{bytes, program, at + kFileGroupHeaderSize, groupEnd, false, ""};
    group.component = walk.ReadString("component name");
    group.destination = walk.ReadString("destination folder");
    // The group is kept even when its walk failed, so the entries read before the damage are still
    // reported.
    const bool whole = ReadEntries(walk, group);
    if (walk.failed) {
      Note(program, Offset(walk.at), "the " + walk.failedField + " runs past the end of its group");
    }
    program.groups.push_back(std::move(group));
    // The setup program ends the installation at the first damaged entry; nothing after it is placed.
    if (!whole) return;
    at = groupEnd;
  }
}

}  // namespace

DecodedProgram DecodeSetupProgram(const tlv::Bytes& bytes) {
  DecodedProgram program;
  program.fileSize = bytes.size();
  if (!ReadHeaders(bytes, program)) return program;
  // The execution level is read from the stub alone, the bytes before the package.
  program.executionLevel = ReadExecutionLevel(tlv::Bytes(bytes.begin(), bytes.begin() + program.packageOffset));
  const tlv::Bytes stream = InflateSettings(bytes, program);
  WalkRecords(stream, program);
  WalkFileTable(bytes, program);
  // Folders add nothing to the sum, which is then compared with the size in the package header.
  std::uint64_t installed = 0;
  for (const DecodedGroup& group : program.groups) {
    for (const DecodedEntry& entry : group.entries) installed += entry.isFolder ? 0 : entry.size;
  }
  if (installed != program.installedSize) {
    Note(program, Offset(program.packageOffset + kInstalledSizeField),
         "the package header gives an installed size of " + std::to_string(program.installedSize) +
             " bytes, but the files add up to " + std::to_string(installed));
  }
  return program;
}

std::string FormatFileTime(std::uint64_t fileTime) {
  // File times count 100-nanosecond intervals since 1601-01-01, and 11644473600 seconds separate
  // that from 1970-01-01.
  const std::int64_t seconds = static_cast<std::int64_t>(fileTime / 10000000) - 11644473600LL;
  std::int64_t days = seconds / 86400;
  std::int64_t secondOfDay = seconds % 86400;
  // Makes the day division round down for times before 1970, so the time of day stays within
  // 0..86399.
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t dayOfEra = days - era * 146097;
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  // Months count from March within the computed year, hence the extra year for January and
  // February. Example: a file time of 116444736000000000 gives 0 seconds. That makes days 719468,
  // era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and monthIndex 10. So day is 1, month is
  // 1 and year is 369 + 1600 + 1 = 1970.
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[160];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld UTC", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day),
                static_cast<long long>(secondOfDay / 3600), static_cast<long long>(secondOfDay / 60 % 60),
                static_cast<long long>(secondOfDay % 60));
  return text;
}

std::string FormatVersion(std::uint32_t ms, std::uint32_t ls) {
  if (ms == 0 && ls == 0) return "";
  return std::to_string(ms >> 16) + "." + std::to_string(ms & 0xFFFF) + "." + std::to_string(ls >> 16) + "." +
         std::to_string(ls & 0xFFFF);
}

// Names every value from AttributeNames whose bits are set, joined by commas in table order. Bit
// 0x80 gives "normal" only when no named value matched.
std::string FormatAttributes(std::uint32_t attributes) {
  std::string text;
  for (const NamedValue& word : AttributeNames()) {
    if (attributes & static_cast<std::uint32_t>(word.value)) text += std::string(text.empty() ? "" : ",") + word.name;
  }
  if (text.empty() && (attributes & 0x80)) text = "normal";
  return text;
}

}  // namespace tlvbuild
