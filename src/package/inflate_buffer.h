// Inflating the zlib streams of the package: its settings and its compressed files.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

// Inflates one zlib stream held in memory into at most output_capacity bytes. Returns the bytes
// produced, or -1 when the inflater cannot start. With a watcher and a non-zero total, the progress
// moves on from progress_base by the share of progress_total that the consumed input makes.
int InflateBuffer(const uint8_t* input, uint32_t input_length, uint8_t* output, uint32_t output_capacity,
                  WorkerWatcher* watcher, uint32_t progress_base, uint32_t progress_total);
