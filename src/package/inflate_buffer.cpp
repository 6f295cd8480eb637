#include <zlib.h>

#include "base/memory.h"
#include "base/text.h"
#include "package/inflate_buffer.h"

// zlib gets its memory from the private heap (the stub has no C runtime allocator).
static voidpf AllocateForZlib(voidpf, uInt items, uInt size) {
  if (size && items > 0xFFFFFFFFu / size) return Z_NULL;
  return AllocateZeroed((size_t)items * size);
}

static void FreeForZlib(voidpf, voidpf block) { FreeMemory(block); }

const uint32_t kInflatePiece = 4096;

int InflateBuffer(const uint8_t* input, uint32_t input_length, uint8_t* output, uint32_t output_capacity,
                  WorkerWatcher* watcher, uint32_t progress_base, uint32_t progress_total) {
  z_stream stream = {};
  stream.zalloc = AllocateForZlib;
  stream.zfree = FreeForZlib;
  stream.next_out = output;
  stream.avail_out = output_capacity;
  if (inflateInit(&stream) != Z_OK) return -1;

  bool show_progress = watcher && progress_total;
  uint32_t last_position = progress_base;
  uint32_t fed = 0;
  for (;;) {
    // Every stream gets exactly one final call with no input and Z_FINISH, so that one ending in a
    // sync flush without a final block is still taken whole. Input that inflate leaves in a piece
    // (its stream ended, or the output is full) is passed over with the piece.
    uint32_t piece = input_length - fed;
    if (piece > kInflatePiece) piece = kInflatePiece;
    stream.next_in = (Bytef*)(input + fed);
    stream.avail_in = piece;
    int result = inflate(&stream, piece ? Z_NO_FLUSH : Z_FINISH);
    fed += piece;
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_STREAM_ERROR) break;
    if (show_progress) {
      uint32_t position = progress_base + PercentOf(fed, progress_total);
      if (position != last_position) {
        ShowProgress(watcher, position);
        last_position = position;
      }
    }
    if (!piece) break;
  }
  inflateEnd(&stream);
  return (int)(stream.next_out - output);
}
