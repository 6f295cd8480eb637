// Reads the packaged files, finds their versions and compresses them on all
// cores. Each file is stored compressed only when that makes it smaller.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "little_endian.h"
#include "version_resource.h"

namespace tlvbuild {

struct FileJob {
  std::string sourcePath;  // UTF-8
  std::uint64_t size = 0;  // as collected; a file that changed since is an error
  bool compress = true;
};

struct PreparedFile {
  std::string error;  // empty on success
  tlv::Bytes stored;  // the bytes as they go into the package
  bool compressed = false;
  std::uint32_t size = 0;  // uncompressed
  std::optional<FileVersion> version;
};

// Called now and then on the calling thread while files are prepared.
using ProgressReport = std::function<void(std::uint64_t doneBytes, std::uint64_t totalBytes)>;

// `threads` 0 uses one thread per core. `level` is zlib's 1 to 9, or 0 to
// store every file as it is. Results come in the order of `jobs`.
std::vector<PreparedFile> PrepareFiles(const std::vector<FileJob>& jobs, unsigned threads, int level,
                                       const ProgressReport& progress);

}  // namespace tlvbuild
