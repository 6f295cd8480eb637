// The fixed file version of a Windows program or library, read from its
// version resource the way the setup program reads an installed file's:
// the first version resource, its language first in the resource
// directory. Works on the bytes alone, so it runs on any build machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace tlvbuild {

struct FileVersion {
  std::uint32_t ms = 0;  // major << 16 | minor
  std::uint32_t ls = 0;  // build << 16 | revision
};

// Nothing when the bytes are no PE image or carry no valid version
// resource. Never reads outside [data, data + size).
std::optional<FileVersion> ReadVersionResource(const std::uint8_t* data, std::size_t size);

// Reads `size` bytes at `offset` of the file; false when it cannot.
using ByteReader = std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t size)>;

// The same for a file of `size` bytes that is read where the resource
// lies, not as a whole: a few small reads.
std::optional<FileVersion> ReadVersionResource(const ByteReader& read, std::uint64_t size);

}  // namespace tlvbuild
