// The settings block at the end of a package: the uncompressed size of the
// record stream (u32) followed by the record stream as a zlib stream.
#pragma once

#include <string>

#include "base/package_numbers.h"
#include "little_endian.h"
#include "zlib_deflate.h"

namespace tlv {

// Bytes before the zlib stream inside the block.
using ::kSettingsBlockSizeField;

struct SettingsBlockResult {
  std::string error;  // empty on success
  Bytes block;        // size field, then the zlib stream to the end
  bool ok() const { return error.empty(); }
};

// Compresses a finished record stream (SettingsStream::Finish). Real
// packages use StreamEnding::SyncFlush.
SettingsBlockResult CompressSettingsBlock(const Bytes& recordStream,
                                          StreamEnding ending = StreamEnding::SyncFlush);

}  // namespace tlv
