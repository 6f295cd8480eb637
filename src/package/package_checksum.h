// The whole-file checksum that the package may ask to be verified before anything is installed.
#pragma once

#include <stdint.h>

// `head` holds the first `length` bytes of the file from offset 40 on (in a buffer of 1024 bytes).
// Zeroes the fields that code signing rewrites (the PE checksum, the certificate directory entry) and
// returns the offset of the certificate table that ends the file, where the checksum stops; 0 when
// there is none.
uint32_t PassOverSigning(uint8_t* head, uint32_t length, uint64_t file_size);

// Adler-32 of the file from offset 40 on, less what signing changes (see above), compared with
// `expected`; shows its own message when it fails.
bool VerifyPackageChecksum(void* file, uint32_t expected);
