#include <string.h>
#include <zlib.h>

#include "base/file_io.h"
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
const int kWindowBits = 15;
const uint32_t kZlibHeaderSize = 2;

// The stream is inflated with zlib's callback inflater, which is half the code of the general one: it
// takes the input piece by piece and hands its window over whenever the window is full.
struct InflateRun {
  const uint8_t* input;  // null: read from file at file_offset into piece
  void* file;
  uint64_t file_offset;
  uint8_t* piece;
  InflateWriter write;
  void* context;
  uint32_t input_length;
  uint32_t fed;
  uint8_t* output;
  uint32_t capacity;
  uint32_t produced;
  WorkerWatcher* watcher;
  uint32_t progress_base;
  uint32_t progress_total;
  uint32_t last_position;
};

static void MoveProgress(InflateRun* run) {
  if (!run->watcher || !run->progress_total) return;
  uint32_t position = run->progress_base + PercentOf(run->fed, run->progress_total);
  if (position == run->last_position) return;
  ShowProgress(run->watcher, position);
  run->last_position = position;
}

// Pieces end on 4096-byte boundaries of the stream in memory, 64 KiB ones of a stream in the file;
// asked for the next one, the last has been consumed.
static unsigned ReadPiece(void* descriptor, z_const unsigned char** next) {
  InflateRun* run = (InflateRun*)descriptor;
  MoveProgress(run);
  uint32_t size = run->input ? kInflatePiece : kFileInflationPiece;
  uint32_t piece = size - run->fed % size;
  uint32_t left = run->input_length - run->fed;
  if (piece > left) piece = left;
  *next = (z_const unsigned char*)run->input + run->fed;
  if (!run->input) {
    // A piece that cannot be read ends the input: the stream comes out short.
    if (ReadFileAt(run->file, run->file_offset + run->fed, run->piece, piece) != (int32_t)piece) return 0;
    *next = run->piece;
  }
  run->fed += piece;
  return piece;
}

// Non-zero stops the inflater: the output is full.
static int WriteWindow(void* descriptor, unsigned char* data, unsigned length) {
  InflateRun* run = (InflateRun*)descriptor;
  uint32_t room = run->capacity - run->produced;
  uint32_t taken = length < room ? length : room;
  if (run->output) memcpy(run->output + run->produced, data, taken);
  if (run->write && taken && !run->write(run->context, data, taken)) return 1;
  run->produced += taken;
  return taken < length;
}

// The callback inflater reads bare deflate data, so the zlib header is checked here: deflate, a window
// of at most 32 KiB, no preset dictionary, a valid check value. The Adler-32 at the end is not read; a
// damaged package shows in its whole-file checksum and in the sizes.
static bool HasZlibHeader(const uint8_t* input, uint32_t length) {
  if (length < kZlibHeaderSize) return false;
  uint32_t method = input[0];
  uint32_t flags = input[1];
  return (method & 0x0F) == Z_DEFLATED && (method >> 4) + 8 <= kWindowBits && !(flags & 0x20) &&
         (method * 256 + flags) % 31 == 0;
}

static int RunInflater(InflateRun* run, const uint8_t* head) {
  if (!HasZlibHeader(head, run->input_length)) return 0;
  z_stream stream = {};
  stream.zalloc = AllocateForZlib;
  stream.zfree = FreeForZlib;
  uint8_t* window = (uint8_t*)AllocateZeroed(1u << kWindowBits);
  if (!window || inflateBackInit(&stream, kWindowBits, window) != Z_OK) {
    FreeMemory(window);
    return -1;
  }
  // A stream that ends without a final block (a sync flush) stops when the input runs out; what it
  // produced is handed over either way.
  inflateBack(&stream, ReadPiece, run, WriteWindow, run);
  inflateBackEnd(&stream);
  FreeMemory(window);
  run->fed = run->input_length;
  MoveProgress(run);
  return (int)run->produced;
}

int InflateBuffer(const uint8_t* input, uint32_t input_length, uint8_t* output, uint32_t output_capacity,
                  WorkerWatcher* watcher, uint32_t progress_base, uint32_t progress_total) {
  InflateRun run = {input, nullptr, 0, nullptr, nullptr, nullptr, input_length, kZlibHeaderSize, output,
                    output_capacity, 0, watcher, progress_base, progress_total, progress_base};
  return RunInflater(&run, input);
}

uint32_t InflateFile(const FileInflation& job) {
  uint8_t head[kZlibHeaderSize] = {};
  InflateRun run = {nullptr, job.file, job.offset, job.piece, job.write, job.context, job.length, kZlibHeaderSize,
                    nullptr, job.output_capacity, 0, job.watcher, job.progress_base, job.progress_total,
                    job.progress_base};
  if (ReadFileAt(job.file, job.offset, head, kZlibHeaderSize) != (int32_t)kZlibHeaderSize) return 0;
  // Counted here, not from the return value: a file may inflate to more than 2 GiB.
  return RunInflater(&run, head) < 0 ? 0 : run.produced;
}
