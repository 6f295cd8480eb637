// Inflating the zlib streams of the package: its settings and its compressed files.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

// Inflates one zlib stream held in memory into at most output_capacity bytes. Returns the bytes
// produced, or -1 when the inflater cannot start. With a watcher and a non-zero total, the progress
// moves on from progress_base by the share of progress_total that the consumed input makes.
int InflateBuffer(const uint8_t* input, uint32_t input_length, uint8_t* output, uint32_t output_capacity,
                  WorkerWatcher* watcher, uint32_t progress_base, uint32_t progress_total);

// Takes a piece of output; false stops the inflater.
typedef bool (*InflateWriter)(void* context, const uint8_t* data, uint32_t length);

// One zlib stream of any size, read from `file` at `offset` a piece at a time into `piece`
// (kFileInflationPiece bytes), its output handed to `write` (null: only counted) 32 KiB at a time, at
// most output_capacity bytes of it. Returns the bytes produced (a read or write that fails ends the
// stream; 0 when the inflater cannot start). Progress as for InflateBuffer.
const uint32_t kFileInflationPiece = 65536;
struct FileInflation {
  void* file;
  uint64_t offset;
  uint32_t length;
  uint8_t* piece;
  uint32_t output_capacity;
  InflateWriter write;
  void* context;
  WorkerWatcher* watcher;
  uint32_t progress_base;
  uint32_t progress_total;
};
uint32_t InflateFile(const FileInflation& job);
