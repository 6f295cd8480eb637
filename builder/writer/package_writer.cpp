/*
 * Assembles a complete setup program: the stub, a package header with zeroed fields, the file
 * table, the compressed settings block, and padding to the certificate alignment. It then patches
 * the header's settings offset and installed size, the stub's package offset and settings read
 * size, and finally the checksum. The checksum is an Adler-32 sum from kChecksumStart to the end
 * of the file. When a signature's certificate table ends the file, the sum stops at that table,
 * and the fields that signing rewrites are read as zero. WriteSetupProgram runs the same steps
 * into memory, without a preparer for streamed entries.
 */
#include "package_writer.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "settings_block.h"

namespace tlv {

namespace {

constexpr std::uint64_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// Empty when the stub can carry a package.
std::string CheckStub(const Bytes& stub) {
  // The "MZ" test comes first, so the size messages below are only given for stubs that look like
  // programs.
  if (stub.size() < 2 || stub[0] != 'M' || stub[1] != 'Z') {
    return "the stub is not a program: it does not start with \"MZ\"";
  }
  if (stub.size() < kDosHeaderSize) {
    return "the stub is " + std::to_string(stub.size()) +
           " bytes, shorter than its 64-byte MS-DOS header";
  }
  // The stub's size becomes the package offset, which is stored in a 16-bit field of the MS-DOS
  // header.
  if (stub.size() >= kStubSizeLimit) {
    return "the stub is " + std::to_string(stub.size()) +
           " bytes; it must be shorter than 65536 bytes because the package offset is 16 bits";
  }
  return "";
}

void AppendPackageHeader(Bytes& out, std::uint32_t settingsOffset, std::uint32_t installedSize) {
  // The first field is the file table's offset from P, which is always the header's own size.
  AppendU32(out, kPackageHeaderSize);
  AppendU32(out, settingsOffset);
  AppendU32(out, installedSize);
}

// Where the program's checksum stops and what it passes over, as the
// program itself decides it from its first piece: see PassOverSigning in
// the program's package_checksum.h.
std::uint32_t ReadU32At(const Bytes& bytes, std::size_t at) {
  // The top byte is widened to uint32 before its shift by 24, so a byte of 0x80 or more cannot
  // reach the sign bit of an int.
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t PassOverSigning(Bytes& head, std::uint64_t fileSize) {
  // `head` starts at file offset kChecksumStart, so every file offset here has kChecksumStart
  // subtracted. A head too short to hold the PE pointer makes the whole file count.
  if (head.size() < kPeHeaderPointerField + 2 - kChecksumStart) return fileSize;
  const std::size_t pe = head[kPeHeaderPointerField - kChecksumStart] | head[kPeHeaderPointerField + 1 - kChecksumStart] << 8;
  // When the PE header's certificate entry lies beyond the first piece, the whole file is summed,
  // with nothing zeroed.
  if (pe + kCertificateEntryEnd > kChecksumStart + head.size()) return fileSize;
  const std::size_t entry = pe - kChecksumStart + kCertificateEntryField;
  const std::uint32_t table = ReadU32At(head, entry);
  const std::uint32_t tableSize = ReadU32At(head, entry + 4);
  // The certificate entry (offset and size) and the PE checksum are zeroed in the copy only,
  // because signing rewrites them. The sum is then the same before and after signing.
  std::fill_n(head.begin() + static_cast<std::ptrdiff_t>(entry), 8, 0);
  std::fill_n(head.begin() + static_cast<std::ptrdiff_t>(pe - kChecksumStart + kPeChecksumField), 4, 0);
  // The certificate table is passed over only if it is non-zero and ends exactly at the file's
  // end. In a 10000-byte file, a table at 9000 of size 1000 stops the sum at 9000.
  const bool endsTheFile = static_cast<std::uint32_t>(table + tableSize) == static_cast<std::uint32_t>(fileSize);
  return endsTheFile && table != 0 ? table : fileSize;
}

}  // namespace

std::uint32_t ComputeProgramChecksum(const Bytes& program) {
  uLong checksum = adler32(0L, Z_NULL, 0);
  // A program no longer than kChecksumStart sums nothing and gets Adler-32's starting value.
  if (program.size() <= kChecksumStart) return static_cast<std::uint32_t>(checksum);
  // The first piece as the program reads it, with the fields that signing rewrites set to zero.
  Bytes head(program.begin() + kChecksumStart,
             program.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(program.size(), kChecksumStart + kChecksumPieceSize)));
  const std::uint64_t end = PassOverSigning(head, program.size());
  checksum = adler32(checksum, head.data(), static_cast<uInt>(head.size()));
  // The rest is summed in chunks of 1 GiB, so each length fits adler32's uInt parameter.
  const std::size_t chunkLimit = std::size_t{1} << 30;  // adler32 takes a 32-bit length
  for (std::size_t at = kChecksumStart + head.size(); at < end;) {
    const std::size_t length = std::min<std::size_t>(chunkLimit, static_cast<std::size_t>(end - at));
    checksum = adler32(checksum, program.data() + at, static_cast<uInt>(length));
    at += length;
  }
  return static_cast<std::uint32_t>(checksum);
}

bool UpdateChecksum(Bytes& program) {
  if (program.size() < kChecksumStart) return false;
  return PatchU32(program, kChecksumField, ComputeProgramChecksum(program));
}

namespace {

// The same sum as ComputeProgramChecksum, read back from the written file a block at a time.
bool ComputeFileChecksum(ProgramFile& program, std::uint32_t& sum) {
  uLong checksum = adler32(0L, Z_NULL, 0);
  const std::uint64_t size = program.Size();
  // The first block is the same piece ComputeProgramChecksum copies, so PassOverSigning sees the
  // same bytes in both paths.
  Bytes block(std::min<std::uint64_t>(size - kChecksumStart, kChecksumPieceSize));
  if (!program.ReadAt(kChecksumStart, block.data(), block.size())) return false;
  const std::uint64_t end = PassOverSigning(block, size);
  checksum = adler32(checksum, block.data(), static_cast<uInt>(block.size()));
  const std::uint64_t rest = kChecksumStart + block.size();
  // The rest of the file is read through one reused 1 MiB buffer.
  block.resize(std::size_t{1} << 20);
  for (std::uint64_t at = rest; at < end;) {
    const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), end - at));
    if (!program.ReadAt(at, block.data(), length)) return false;
    checksum = adler32(checksum, block.data(), static_cast<uInt>(length));
    at += length;
  }
  sum = static_cast<std::uint32_t>(checksum);
  return true;
}

}  // namespace

ProgramLayout WriteSetupProgramTo(const SetupProgramContents& contents, ProgramFile& out,
                                  const EntryPreparer& prepare, std::string& error) {
  ProgramLayout layout;
  error = CheckStub(contents.stub);
  if (!error.empty()) return layout;
  const std::string cannotWrite = "the setup program cannot be written (is the disk full?)";

  // CheckStub has kept the stub below 65536 bytes, so this offset fits the 16-bit cast when it is
  // patched in below.
  layout.packageOffset = static_cast<std::uint32_t>(contents.stub.size());
  out.Append(contents.stub);
  Bytes header;
  AppendPackageHeader(header, 0, 0);  // the settings offset and installed size follow the table
  out.Append(header);
  layout.installedSize = WriteFileTable(contents.fileGroups, out, layout.packageOffset, prepare, error);
  if (!error.empty()) return layout;
  // The settings offset is relative to P, taken right after the last group.
  const std::uint64_t settingsOffset = out.Size() - layout.packageOffset;
  if (settingsOffset > kU32Max) {
    error = "the file table is too large for 32-bit package offsets";
    return layout;
  }
  SettingsBlockResult settings = CompressSettingsBlock(contents.settingsStream,
                                                       contents.settingsEnding);
  if (!settings.ok()) {
    error = settings.error;
    return layout;
  }
  // The block starts with a size field of kSettingsBlockSizeField bytes. The compressed stream
  // follows it, which is where settingsStreamOffset points in the file.
  const std::size_t streamLength = settings.block.size() - kSettingsBlockSizeField;
  // When the caller supplies its own read size, the length check is skipped and that value is
  // written as it stands.
  if (!contents.settingsReadSize && streamLength > kU32Max) {
    error = "the compressed settings are too large for the 32-bit read size field";
    return layout;
  }
  layout.settingsOffset = static_cast<std::uint32_t>(settingsOffset);
  layout.settingsReadSize =
      contents.settingsReadSize.value_or(static_cast<std::uint32_t>(streamLength));
  layout.settingsStreamOffset =
      layout.packageOffset + layout.settingsOffset + kSettingsBlockSizeField;
  layout.settingsStreamLength = streamLength;
  out.Append(settings.block);
  // Signing appends its certificate table 8-byte aligned and would pad the
  // file first; padding here keeps every byte of a signed file one that the
  // builder wrote or that the checksum passes over. The program reads only
  // the settings read size, so the padding is never inflated.
  const std::uint64_t padding = (kCertificateAlignment - out.Size() % kCertificateAlignment) % kCertificateAlignment;
  out.Append(Bytes(static_cast<std::size_t>(padding), 0));
  std::uint32_t checksum = 0;
  // Every other field is patched before the checksum is read back, so the sum covers their final
  // values. The `&&` chain stops at the first write that fails.
  const bool written = out.PatchU32At(layout.packageOffset + 4, layout.settingsOffset) &&
                       out.PatchU32At(layout.packageOffset + 8, layout.installedSize) &&
                       out.PatchU16At(kPackageOffsetField, static_cast<std::uint16_t>(layout.packageOffset)) &&
                       out.PatchU32At(kSettingsReadSizeField, layout.settingsReadSize) &&
                       ComputeFileChecksum(out, checksum) && out.PatchU32At(kChecksumField, checksum);
  if (!written) error = cannotWrite;
  // The layout is returned even on failure. Callers go by `error`.
  return layout;
}

SetupProgramResult WriteSetupProgram(const SetupProgramContents& contents) {
  SetupProgramResult result;
  MemoryProgramFile out;
  result.layout = WriteSetupProgramTo(contents, out, nullptr, result.error);
  // Bytes are handed over only on success, so a failed result carries none.
  if (result.ok()) result.bytes = std::move(out.bytes);
  return result;
}

}  // namespace tlv
