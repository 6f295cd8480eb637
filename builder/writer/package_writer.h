// Writes a whole setup program: the stub, then the package (12-byte
// package header, file table, settings block), with the three installer
// fields of the stub's MS-DOS header filled in:
//
//   offset 18, u16: P, the package offset (= the stub's length)
//   offset 28, u32: settings read size (bytes of the zlib stream to read)
//   offset 36, u32: Adler-32 of every byte from offset 40 to the end
//
// Ordinary bad input (a stub that is not an MZ image or is too long, file
// entries that cannot be encoded, text with NUL bytes) is reported through
// the result's `error`; nothing here throws except std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/package_numbers.h"
#include "file_table.h"
#include "little_endian.h"
#include "zlib_deflate.h"

namespace tlv {

using ::kDosHeaderSize;
constexpr std::size_t kStubSizeLimit = 65536;  // P is a 16-bit field
using ::kPackageOffsetField;
using ::kSettingsReadSizeField;
using ::kChecksumField;
using ::kChecksumStart;
using ::kChecksumPieceSize;
using ::kPeHeaderPointerField;
using ::kPeChecksumField;
using ::kCertificateEntryField;
using ::kCertificateEntryEnd;
using ::kCertificateAlignment;

struct SetupProgramContents {
  Bytes stub;  // starts with "MZ", 64 to 65535 bytes
  std::vector<FileGroup> fileGroups;
  Bytes settingsStream;  // a finished record stream (SettingsStream::Finish)
  StreamEnding settingsEnding = StreamEnding::SyncFlush;
  // Bytes the program reads for the compressed settings. Unset: exactly the
  // compressed length. A larger value is harmless to the program; a smaller
  // one cuts the stream, for tests.
  std::optional<std::uint32_t> settingsReadSize;
};

// Where things landed, so that tests can damage a program on purpose.
struct ProgramLayout {
  std::uint32_t packageOffset = 0;     // P, the field at offset 18
  std::uint32_t settingsOffset = 0;    // S, relative to P (package header, offset 4)
  std::uint32_t installedSize = 0;     // package header, offset 8
  std::uint32_t settingsReadSize = 0;  // the field at offset 28
  std::size_t settingsStreamOffset = 0;  // file offset of the zlib stream, P + S + 4
  std::size_t settingsStreamLength = 0;  // its compressed length
};

struct SetupProgramResult {
  std::string error;  // empty on success
  Bytes bytes;        // the whole program file
  ProgramLayout layout;
  bool ok() const { return error.empty(); }
};

SetupProgramResult WriteSetupProgram(const SetupProgramContents& contents);

// The same program written into `out` (empty at the start) as it is made:
// the files' data need not be in memory, Streamed entries of the file table
// get theirs from `prepare` one after the other. The program's bytes are
// complete when `error` comes back empty.
ProgramLayout WriteSetupProgramTo(const SetupProgramContents& contents, ProgramFile& out,
                                  const EntryPreparer& prepare, std::string& error);

// Adler-32 of bytes 40 to the end, as the program checks it: the PE
// checksum and the certificate directory entry count as zero, and a
// certificate table that ends the file is left out.
std::uint32_t ComputeProgramChecksum(const Bytes& program);

// Rewrites the checksum field after a program was patched. Returns false
// when the program is shorter than 40 bytes.
bool UpdateChecksum(Bytes& program);

}  // namespace tlv
