#include "package/package_checksum.h"

#include "base/file_io.h"
#include "package/adler32.h"
#include "package/package_format.h"
#include "package/package_reader.h"
#include "system/message_box.h"

bool VerifyPackageChecksum(void* file, uint32_t expected) {
  uint64_t size = 0;
  if (!GetFileSize64(file, &size)) {
    ShowStartupError("Error retrieving the module file size.");
    return false;
  }
  uint8_t buffer[1024];
  uint32_t checksum = UpdateAdler32(0, nullptr, 0);
  uint64_t offset = kChecksumStart;
  while (offset < size) {
    uint32_t piece = size - offset < 512 ? (uint32_t)(size - offset) : 512;
    if (ReadFileAt(file, offset, buffer, piece) != (int32_t)piece) {
      ShowStartupError("Error getting the file CRC.");
      return false;
    }
    checksum = UpdateAdler32(checksum, buffer, piece);
    offset += piece;
  }
  if (checksum == expected) return true;
  ShowStartupError("The setup file is damaged!");
  return false;
}
