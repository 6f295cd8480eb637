#include "ui/free_space_text.h"

#include <string.h>

#include "base/text.h"

void FormatFreeSpace(uint64_t free_bytes, char* text) {
  // Compared in 64 bits: 4 TB and more free must not wrap around to a few kilobytes. In megabytes the
  // count fits 32 bits up to 4 PB.
  bool megabytes = (free_bytes >> 10) >= 1000000;
  char* end = WriteDecimal((uint32_t)(free_bytes >> (megabytes ? 20 : 10)), text);
  memcpy(end, megabytes ? " Mb" : " Kb", 4);
}
