// Test-side decoding of what the writer produced. Written apart from the
// writer on purpose: a fault in the writer's encoding must not be repeated
// here and cancel out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tlv_test {

using Bytes = std::vector<std::uint8_t>;

// "0a ff 01" -> {0x0a, 0xff, 0x01}.
Bytes Hex(const std::string& hexPairs);
// The characters of `text` and a NUL.
Bytes Text(const std::string& text);
Bytes operator+(Bytes left, const Bytes& right);

// Little-endian reader over a byte range. A read past the end sets
// `overrun` and yields zeros, so a test fails with a message, not a crash.
class ByteReader {
 public:
  ByteReader(const Bytes& bytes, std::size_t position) : bytes_(bytes), position_(position) {}
  std::uint8_t U8();
  std::uint16_t U16();
  std::uint32_t U32();
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  std::uint64_t U64();
  std::string String();
  Bytes Take(std::size_t count);
  std::size_t position() const { return position_; }
  bool overrun() const { return overrun_; }
  bool AtEnd() const { return position_ >= bytes_.size(); }

 private:
  bool Have(std::size_t count);
  const Bytes& bytes_;
  std::size_t position_;
  bool overrun_ = false;
};

struct InflateOutcome {
  Bytes output;
  bool sawStreamEnd = false;
  int lastCode = 0;
};

// Inflates the way the setup program does: 4096-byte input pieces with no
// flush, then one last call with no input and Z_FINISH, into a buffer of
// exactly `outputCapacity` bytes; stops at the first hard zlib error.
InflateOutcome InflateLikeProgram(const std::uint8_t* input, std::size_t length,
                                  std::size_t outputCapacity);

struct WalkedEntry {
  std::string path;  // items 0..depth joined with backslashes, then the name
  std::uint8_t flags = 0;
  std::uint32_t attributes = 0;
  std::uint64_t creationTime = 0, lastAccessTime = 0, lastWriteTime = 0;
  std::uint32_t sizeHigh = 0, sizeLow = 0;
  std::uint32_t versionMs = 0, versionLs = 0;
  std::uint32_t storedSize = 0;
  Bytes data;  // inflated when flag bit 1 is set
};

struct WalkedGroup {
  std::uint32_t end = 0, overwriteRule = 0, comparisonBasis = 0, shared = 0, reserved = 0;
  std::string component, destination;
  std::vector<WalkedEntry> entries;
};

struct WalkedProgram {
  std::string problem;  // empty when the program walked cleanly
  std::uint32_t packageOffset = 0;
  std::uint32_t headerSize = 0, settingsOffset = 0, installedSize = 0;
  std::vector<WalkedGroup> groups;
  std::uint32_t settingsUncompressedSize = 0;
};

// Walks the package header and file table of a whole program file by the
// format's reading rules.
WalkedProgram WalkProgram(const Bytes& program);

}  // namespace tlv_test
