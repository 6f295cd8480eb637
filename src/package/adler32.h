// Adler-32, the checksum of zlib streams and of the package, as a short loop: zlib's own version is
// unrolled for speed and costs the stub about 700 bytes.
#pragma once

#include <stdint.h>

// The checksum continued over `length` bytes. Null data gives 1, the value to start from.
uint32_t UpdateAdler32(uint32_t adler, const uint8_t* data, uint32_t length);
