/*
 * Builds the settings block: refuses a record stream whose size does not fit a u32, deflates it,
 * then writes the uncompressed size followed by the zlib bytes.
 */
#include "settings_block.h"

#include <cstdint>
#include <limits>

namespace tlv {

SettingsBlockResult CompressSettingsBlock(const Bytes& recordStream, StreamEnding ending) {
  SettingsBlockResult result;
  if (recordStream.size() > std::numeric_limits<std::uint32_t>::max()) {
    result.error = "settings record stream is 4 GiB or larger";
    return result;
  }
  Bytes compressed;
  std::string zlibError;
  if (!DeflateZlib(recordStream, ending, compressed, zlibError)) {
    result.error = "cannot compress the settings: " + zlibError;
    return result;
  }
  // The cast is exact because larger streams returned early.
  AppendU32(result.block, static_cast<std::uint32_t>(recordStream.size()));
  AppendBytes(result.block, compressed);
  return result;
}

}  // namespace tlv
