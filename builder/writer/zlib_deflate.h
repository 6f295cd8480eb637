// One-shot zlib compression of a whole buffer in memory.
#pragma once

#include <string>

#include "little_endian.h"

namespace tlv {

// How a zlib stream ends. Real packages end their settings stream with a
// sync flush and never write the final block; the program's inflater is
// written to cope with that, so fixtures must be able to produce it.
enum class StreamEnding {
  SyncFlush,  // all input flushed to a byte boundary, no final block, no Adler-32 trailer
  Finished,   // an ordinary complete stream with final block and trailer
};

// zlib's levels: 1 is fastest, 9 makes the smallest streams.
constexpr int kFastestCompression = 1;
constexpr int kDefaultCompression = 6;
constexpr int kBestCompression = 9;

// Compresses `input` into a zlib stream (two-byte header first) at `level`
// (1 to 9). Returns false and sets `error` only when zlib itself fails (out
// of memory, a level outside 1 to 9) or the input is 4 GiB or larger.
bool DeflateZlib(const Bytes& input, StreamEnding ending, Bytes& out, std::string& error,
                 int level = kBestCompression);

}  // namespace tlv
