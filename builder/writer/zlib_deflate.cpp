#include "zlib_deflate.h"

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace tlv {

namespace {

constexpr std::size_t kOutputChunk = 16384;

std::string DescribeZlibFailure(const char* step, int code, const z_stream& stream) {
  std::string text = std::string("zlib ") + step + " failed with code " + std::to_string(code);
  if (stream.msg != nullptr) text += std::string(" (") + stream.msg + ")";
  return text;
}

}  // namespace

bool DeflateZlib(const Bytes& input, StreamEnding ending, Bytes& out, std::string& error,
                 int level) {
  out.clear();
  if (input.size() > std::numeric_limits<std::uint32_t>::max()) {
    error = "data to compress is 4 GiB or larger";
    return false;
  }
  z_stream stream{};
  int code = deflateInit(&stream, level);
  if (code != Z_OK) {
    error = DescribeZlibFailure("deflateInit", code, stream);
    return false;
  }
  // zlib never writes through next_in; the cast only satisfies its old API.
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  const int flush = ending == StreamEnding::SyncFlush ? Z_SYNC_FLUSH : Z_FINISH;
  std::uint8_t chunk[kOutputChunk];
  // zlib asks to be called again with the same flush while it fills the
  // whole output space; a call that leaves space over has flushed everything.
  do {
    stream.next_out = chunk;
    stream.avail_out = kOutputChunk;
    code = deflate(&stream, flush);
    if (code == Z_STREAM_ERROR) {
      error = DescribeZlibFailure("deflate", code, stream);
      deflateEnd(&stream);
      return false;
    }
    out.insert(out.end(), chunk, chunk + (kOutputChunk - stream.avail_out));
  } while (stream.avail_out == 0);
  deflateEnd(&stream);
  if (ending == StreamEnding::Finished && code != Z_STREAM_END) {
    error = DescribeZlibFailure("deflate (finish)", code, stream);
    return false;
  }
  return true;
}

}  // namespace tlv
