#include "package/adler32.h"

const uint32_t kAdlerBase = 65521;  // the largest prime below 65536
// The most bytes after which the second sum, starting below kAdlerBase, still fits in 32 bits.
const uint32_t kAdlerRun = 5552;

uint32_t UpdateAdler32(uint32_t adler, const uint8_t* data, uint32_t length) {
  if (!data) return 1;
  uint32_t low = adler & 0xFFFF;
  uint32_t high = adler >> 16;
  // At least one pass, so that a value given unreduced comes back reduced, as zlib's does.
  do {
    uint32_t run = length < kAdlerRun ? length : kAdlerRun;
    length -= run;
    for (; run; --run) {
      low += *data++;
      high += low;
    }
    low %= kAdlerBase;
    high %= kAdlerBase;
  } while (length);
  return high << 16 | low;
}
