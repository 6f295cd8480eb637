/*
 * Implements the two ProgramFile back ends: a byte vector in memory and a stdio update stream.
 * Append grows the file, while WriteAt and ReadAt only touch bytes already appended and refuse any
 * range that runs past the current size, so a patch never lengthens the file. The stdio version
 * keeps its own size and stream position to skip seeks between consecutive appends. It marks the
 * position unknown around every random access, so the next operation always performs a real seek.
 * PatchU16At and PatchU32At encode little-endian and go through WriteAt.
 */
#include "program_file.h"

#include <cstring>

namespace tlv {

bool ProgramFile::PatchU16At(std::uint64_t offset, std::uint16_t value) {
  // Low byte first: 0x1234 is written as 0x34, 0x12.
  const std::uint8_t field[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
  return WriteAt(offset, field, sizeof field);
}

bool ProgramFile::PatchU32At(std::uint64_t offset, std::uint32_t value) {
  const std::uint8_t field[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return WriteAt(offset, field, sizeof field);
}

bool MemoryProgramFile::Append(const std::uint8_t* data, std::size_t size) {
  if (!size) return true;
  bytes.insert(bytes.end(), data, data + size);
  return true;
}

bool MemoryProgramFile::WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  // Written as size > bytes.size() - offset so that offset + size cannot overflow; with 10 bytes,
  // offset 8 and size 3 fail because 3 > 2.
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  if (size) std::memcpy(bytes.data() + offset, data, size);
  return true;
}

bool MemoryProgramFile::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return false;
  if (size) std::memcpy(data, bytes.data() + offset, size);
  return true;
}

bool StdioProgramFile::Seek(std::uint64_t offset) {
  // Back-to-back appends leave position_ at size_, so only the first of them pays for a seek.
  if (offset == position_) return true;
  // Reads and writes of an update stream must be parted by a seek, which this always is.
#ifdef _WIN32
  if (_fseeki64(file_, static_cast<long long>(offset), SEEK_SET) != 0) return false;
#else
  if (fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
#endif
  position_ = offset;
  return true;
}

bool StdioProgramFile::Append(const std::uint8_t* data, std::size_t size) {
  if (!size) return true;
  // Always seeks to the end first, so an append after a WriteAt or ReadAt, which left position_
  // unknown, lands at size_ and not where that access stopped.
  if (!Seek(size_) || std::fwrite(data, 1, size, file_) != size) return false;
  size_ += size;
  position_ = size_;
  return true;
}

bool StdioProgramFile::WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
  if (offset > size_ || size > size_ - offset) return false;
  // A seek to the same place would be skipped: force one, as stdio needs between a read and a write.
  position_ = ~std::uint64_t{0};
  if (!Seek(offset) || std::fwrite(data, 1, size, file_) != size) return false;
  // Left unknown again so that whatever comes next, read, write or append, is preceded by a real
  // seek.
  position_ = ~std::uint64_t{0};
  return true;
}

bool StdioProgramFile::ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) {
  if (offset > size_ || size > size_ - offset) return false;
  position_ = ~std::uint64_t{0};
  // A short read counts as failure, just as a short fwrite does above.
  const bool read = Seek(offset) && std::fread(data, 1, size, file_) == size;
  position_ = ~std::uint64_t{0};
  return read;
}

}  // namespace tlv
