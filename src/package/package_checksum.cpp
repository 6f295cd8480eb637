#include "package/package_checksum.h"

#include "base/file_io.h"
#include "package/adler32.h"
#include "package/package_format.h"
#include "package/package_reader.h"
#include "system/message_box.h"

uint32_t PassOverSigning(uint8_t* head, uint32_t length, uint64_t file_size) {
  uint32_t pe = ReadU16(head + kPeHeaderPointerField - kChecksumStart);
  if (pe + kCertificateEntryEnd > kChecksumStart + length) return 0;
  uint8_t* image = head + pe - kChecksumStart;
  uint32_t table = ReadU32(image + kCertificateEntryField);
  uint32_t table_size = ReadU32(image + kCertificateEntryField + 4);
  for (uint32_t i = 0; i < 8; ++i) image[kCertificateEntryField + i] = 0;
  for (uint32_t i = 0; i < 4; ++i) image[kPeChecksumField + i] = 0;
  // An entry that names anything but a table ending the file is not a signature. The stored checksum
  // pins the range anyway: a damaged entry that moved the end would change the sum.
  return table + table_size == (uint32_t)file_size ? table : 0;
}

// After the first piece the file is read in large blocks: a 100 MB package took 200,000 reads in
// 512-byte pieces. In zero-filled data, so that it costs the program file nothing.
static uint8_t g_checksum_block[65536];

bool VerifyPackageChecksum(void* file, uint32_t expected) {
  uint64_t size = 0;
  if (!GetFileSize64(file, &size)) {
    ShowStartupError("Error retrieving the module file size.");
    return false;
  }
  uint8_t* buffer = g_checksum_block;
  uint32_t checksum = UpdateAdler32(0, nullptr, 0);
  uint64_t offset = kChecksumStart;
  uint64_t end = size;
  // The first piece alone: PassOverSigning finds the signing fields in it, as the builder does.
  uint32_t block = kChecksumPieceSize;
  while (offset < end) {
    uint32_t piece = end - offset < block ? (uint32_t)(end - offset) : block;
    if (ReadFileAt(file, offset, buffer, piece) != (int32_t)piece) {
      ShowStartupError("Error getting the file CRC.");
      return false;
    }
    if (offset == kChecksumStart) {
      uint32_t table = PassOverSigning(buffer, piece, size);
      if (table) end = table;
    }
    checksum = UpdateAdler32(checksum, buffer, piece);
    offset += piece;
    block = sizeof(g_checksum_block);
  }
  if (checksum == expected) return true;
  ShowStartupError("The setup file is damaged!");
  return false;
}
