// What the file table records of a source file besides its bytes: its
// Windows attributes and times, as a directory listing on Windows gives them.
#pragma once

#include <cstdint>
#include <string>

namespace tlvbuild {

struct FileMetadata {
  std::uint64_t size = 0;
  std::uint32_t attributes = 0x80;  // FILE_ATTRIBUTE_* bits
  std::uint64_t creationTime = 0;   // FILETIME, UTC
  std::uint64_t lastAccessTime = 0;
  std::uint64_t lastWriteTime = 0;
};

// False when the file cannot be examined. The access time is the last write
// time: reading the sources for the build would change the real one, and
// the package would differ from build to build.
bool ReadFileMetadata(const std::string& utf8Path, FileMetadata& metadata);

// Sets a file's last write (and access) time, for extracted files.
bool WriteFileTime(const std::string& utf8Path, std::uint64_t lastWriteTime);

constexpr std::uint64_t kUnixEpochFileTime = 116444736000000000ULL;  // 1970-01-01 as FILETIME

}  // namespace tlvbuild
