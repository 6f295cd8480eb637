// The whole-file checksum that the package may ask to be verified before anything is installed.
#pragma once

#include <stdint.h>

// Adler-32 of every byte of the file from offset 40 on, compared with `expected`; shows its own
// message when it fails.
bool VerifyPackageChecksum(void* file, uint32_t expected);
