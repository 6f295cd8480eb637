// Reads a setup program back: the installer fields of the MS-DOS header,
// the package header, the file table and every settings record, decoded by
// name. Damage does not stop it: each problem is noted with where it is,
// and decoding goes on as far as the bytes allow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "little_endian.h"

namespace tlvbuild {

struct DecodeProblem {
  std::string where;    // "file offset 0x1A2B", "settings record 12 (shortcut)"...
  std::string problem;
};

// One decoded value. Texts are UTF-8 for display.
struct DecodedField {
  enum class Kind { Text, Number, Flag, List };
  std::string name;
  Kind kind = Kind::Text;
  std::string text;                // Text, Number ("12", "0x1F"), Flag ("true"/"false")
  std::vector<std::string> items;  // List
};

struct DecodedRecord {
  std::size_t streamOffset = 0;
  std::int32_t type = 0;
  std::string typeName;  // "shortcut"; "unknown" for types the program ignores
  std::uint32_t length = 0;
  std::vector<DecodedField> fields;
};

struct DecodedEntry {
  bool isFolder = false;
  std::size_t fileOffset = 0;
  std::string name;      // as stored (code page)
  std::string path;      // below the group's destination, backslashes (code page)
  std::uint32_t depth = 0;
  std::uint8_t flags = 0;
  std::uint32_t attributes = 0;
  std::uint64_t creationTime = 0;
  std::uint64_t lastAccessTime = 0;
  std::uint64_t lastWriteTime = 0;
  std::uint32_t size = 0;
  std::uint32_t versionMs = 0;
  std::uint32_t versionLs = 0;
  std::uint32_t storedSize = 0;
  std::size_t dataOffset = 0;  // file offset of the stored bytes
  bool compressed() const { return (flags & 0x02) != 0; }
};

struct DecodedGroup {
  std::size_t fileOffset = 0;
  std::uint32_t end = 0;  // relative to P
  std::uint32_t overwriteRule = 0;
  std::uint32_t comparisonBasis = 0;
  std::uint32_t shared = 0;
  std::string component;
  std::string destination;
  std::vector<DecodedEntry> entries;
};

struct DecodedProgram {
  std::uint64_t fileSize = 0;
  std::uint32_t packageOffset = 0;     // P
  std::uint32_t settingsReadSize = 0;
  std::uint32_t storedChecksum = 0;
  std::uint32_t computedChecksum = 0;
  bool checksumMatches = false;
  std::uint32_t signatureOffset = 0;  // the Authenticode certificate table; size 0: not signed
  std::uint32_t signatureSize = 0;
  std::string signer;                 // filled in by the caller that can ask osslsigncode; may stay empty
  std::string executionLevel;         // what the stub's manifest asks Windows for; empty: nothing readable
  bool hasPackageHeader = false;
  std::uint32_t headerSize = 0;
  std::uint32_t settingsOffset = 0;    // S, relative to P
  std::uint32_t installedSize = 0;
  std::uint32_t settingsSize = 0;      // the record stream, as announced
  std::uint32_t settingsInflated = 0;  // what inflating gave
  int textCodePage = 1252;             // of texts outside the language tables
  std::vector<DecodedGroup> groups;
  std::vector<DecodedRecord> records;
  std::vector<DecodeProblem> problems;
  bool damaged() const { return !problems.empty(); }
};

DecodedProgram DecodeSetupProgram(const tlv::Bytes& program);

// "2024-01-31 12:00:00 UTC" of a FILETIME.
std::string FormatFileTime(std::uint64_t fileTime);
// "1.2.3.4", or "" when both halves are 0.
std::string FormatVersion(std::uint32_t ms, std::uint32_t ls);
// "readonly,archive" of FILE_ATTRIBUTE_* bits.
std::string FormatAttributes(std::uint32_t attributes);

}  // namespace tlvbuild
