#pragma once

#include <stdint.h>

// Reads the package header and the settings block of the program's own file, inflates the settings,
// hands every record to the settings loader and, when the settings ask for it, verifies the checksum.
// False after it has shown why the run cannot go on.
bool LoadSettingsBlock();

// Adler-32 of every byte of the file from offset 40 on, compared with `expected`; shows its own
// message when it fails.
bool VerifyPackageChecksum(void* file, uint32_t expected);

// Inflates one zlib stream held in memory into at most output_capacity bytes. Returns the bytes
// produced, or -1 when the inflater cannot start. With a progress bar and a non-zero total, the bar
// advances as the input is consumed. `reserved` is not used.
int InflateBuffer(const uint8_t* input, uint32_t input_length, uint8_t* output, uint32_t output_capacity,
                  int reserved, void* progress_bar, uint32_t progress_total);
