// Where a setup program is written: in memory (for tests and for callers
// that want the bytes) or straight into a file, so that a package of any
// size is written with a bounded amount of memory. The writer appends, goes
// back to fill in fields it learns later (group ends, the settings offset,
// the checksum) and reads its own output once for the checksum.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "little_endian.h"

namespace tlv {

// Takes the next `size` bytes of a stream; false when they cannot be kept.
using ByteWriter = std::function<bool(const std::uint8_t* data, std::size_t size)>;

class ProgramFile {
 public:
  virtual ~ProgramFile() = default;
  virtual bool Append(const std::uint8_t* data, std::size_t size) = 0;
  // Overwrites bytes that were appended before.
  virtual bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) = 0;
  virtual bool ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) = 0;
  virtual std::uint64_t Size() const = 0;

  bool Append(const Bytes& bytes) { return Append(bytes.data(), bytes.size()); }
  bool PatchU16At(std::uint64_t offset, std::uint16_t value);
  bool PatchU32At(std::uint64_t offset, std::uint32_t value);
};

class MemoryProgramFile : public ProgramFile {
 public:
  bool Append(const std::uint8_t* data, std::size_t size) override;
  using ProgramFile::Append;
  bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override;
  bool ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;
  std::uint64_t Size() const override { return bytes.size(); }

  Bytes bytes;
};

// Writes through a stdio stream opened for update ("w+b"), which stays the
// caller's to close.
class StdioProgramFile : public ProgramFile {
 public:
  explicit StdioProgramFile(std::FILE* file) : file_(file) {}
  bool Append(const std::uint8_t* data, std::size_t size) override;
  using ProgramFile::Append;
  bool WriteAt(std::uint64_t offset, const std::uint8_t* data, std::size_t size) override;
  bool ReadAt(std::uint64_t offset, std::uint8_t* data, std::size_t size) override;
  std::uint64_t Size() const override { return size_; }

 private:
  bool Seek(std::uint64_t offset);
  std::FILE* file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;  // where the stream stands, to spare seeks between appends
};

}  // namespace tlv
