// Where the install package sits in the program file, and how its settings stream is framed.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"

inline uint16_t ReadU16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline uint32_t ReadU32(const uint8_t* p) {
  return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

struct PackageFields {
  uint32_t package_offset;
  uint32_t settings_read_size;
  uint32_t checksum;
};

PackageFields ReadPackageFields(const uint8_t* dos_header);

// Null when the package header and the settings block lie inside a file of this size; otherwise the
// message that tells the user what is wrong. The header is the one stored at the package offset.
const char* CheckPackageLayout(const PackageFields& fields, const uint8_t* package_header,
                               uint64_t file_size);

// Null when the record stream ends with its terminator and no record runs past `size`; otherwise the
// message for the user.
const char* CheckRecordStream(const uint8_t* stream, uint32_t size);

// Hands every record of a checked stream to the settings loader, in stream order.
void WalkSettingsRecords(const uint8_t* stream);
