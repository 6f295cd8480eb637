/*
 * Builds whole setup programs with WriteSetupProgram from a stub, file groups and a settings
 * stream, then reads the bytes back with WalkProgram and ByteReader. The tests check the file
 * table, the store mode chosen for each file, the header fields, the checksum, the stub size
 * limits and the refusal of bad input. The helpers at the top make repeatable inputs: a stub that
 * starts with "MZ", compressible text, seeded random bytes and a small settings stream. Each test
 * writes a fresh program from MakeContents, so no state passes between tests. The patch and
 * checksum helpers are tested on their own at the end.
 */
#include "package_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>

#include "settings_stream.h"
#include "test_support.h"

namespace {

using tlv::FileGroup;
using tlv::MakeFileEntry;
using tlv::MakeFolderEntry;
using tlv::StoreMode;
using tlv_test::ByteReader;
using tlv_test::Bytes;

Bytes MakeStub(std::size_t size) {
  Bytes stub(size);
  // The byte pattern changes from one position to the next, so the byte-by-byte stub comparison
  // notices any byte the writer moves or overwrites. The first two bytes are then set to "MZ",
  // which the writer demands.
  for (std::size_t i = 0; i < size; ++i) stub[i] = static_cast<std::uint8_t>(i * 7 + 3);
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

Bytes MakeRandomBytes(std::size_t size, unsigned seed) {
  // A fixed seed gives the same incompressible bytes on every run, so the raw-versus-zlib outcome
  // of each case is repeatable.
  std::mt19937 random(seed);
  Bytes data(size);
  for (std::uint8_t& b : data) b = static_cast<std::uint8_t>(random());
  return data;
}

Bytes MakeText(std::size_t size) {
  const std::string line = "The quick brown fox jumps over the lazy dog.\r\n";
  Bytes data;
  while (data.size() < size) data.push_back(static_cast<std::uint8_t>(line[data.size() % line.size()]));
  return data;
}

Bytes MakeSettingsStream() {
  tlv::SettingsStream stream;
  tlv::ProductRecord product;
  product.shortName = "App";
  product.fullName = "App 1.0";
  stream.AddProduct(product);
  stream.AddVariable("InstallPath", "<ProgramFiles>\\App");
  return stream.Finish().bytes;
}

tlv::SetupProgramContents MakeContents(std::vector<FileGroup> groups) {
  tlv::SetupProgramContents contents;
  // 1536 bytes of stub, which the first test expects back as the package offset.
  contents.stub = MakeStub(1536);
  contents.fileGroups = std::move(groups);
  contents.settingsStream = MakeSettingsStream();
  return contents;
}

std::uint32_t ChecksumFromByte40(const Bytes& program) {
  // adler32 with a null buffer returns the initial Adler-32 value, and the sum then runs over
  // every byte from offset 40 to the end. The header test compares this with the value stored at
  // offset 36.
  uLong adler = adler32(0L, Z_NULL, 0);
  return static_cast<std::uint32_t>(adler32(adler, program.data() + 40, static_cast<uInt>(program.size() - 40)));
}

// Two groups that cover every kind of entry: nesting, climbing back out of a
// deeper folder, every store mode, an empty file.
std::vector<FileGroup> MakeTwoGroups() {
  FileGroup core;
  core.overwriteRule = tlv::OverwriteRule::IfSameOrNewer;
  core.comparisonBasis = tlv::ComparisonBasis::FileTimeAndVersion;
  core.shared = true;
  core.component = "Core";
  core.destination = "%InstallPath%";
  tlv::FileTableEntry app = MakeFileEntry("app.exe", 0, MakeText(5000));
  app.attributes = tlv::kFileAttributeArchive | tlv::kFileAttributeReadOnly;
  app.creationTime = 0x01C0000011111111;
  app.lastAccessTime = 0x01C0000022222222;
  app.lastWriteTime = 0x01C0000033333333;
  app.versionMs = 0x00010002;
  app.versionLs = 0x00030004;
  // Depth counts folders below the destination. docs at 0 opens a folder; readme and img at 1 go
  // inside it; logo at 2 goes inside img; guide at 1 climbs back to docs; lib at 0 returns to the
  // top; and empty.dat at 1 goes into lib. This gives the paths the first test expects.
  core.entries = {
      app,
      MakeFolderEntry("docs", 0),
      MakeFileEntry("readme.txt", 1, MakeText(300), StoreMode::Compressed),
      MakeFolderEntry("img", 1),
      MakeFileEntry("logo.bin", 2, MakeText(700), StoreMode::Raw),
      MakeFileEntry("guide.txt", 1, MakeText(2000)),
      MakeFolderEntry("lib", 0),
      MakeFileEntry("empty.dat", 1, {}),
  };
  FileGroup data;
  data.overwriteRule = tlv::OverwriteRule::Never;
  data.destination = "<CommonAppData>\\App";
  // Random bytes in the second group give one file that the writer stores raw.
  data.entries = {MakeFileEntry("noise.bin", 0, MakeRandomBytes(3000, 1))};
  return {core, data};
}

TEST(PackageWriter, FileTableWalksBackToWhatWasGiven) {
  const std::vector<FileGroup> groups = MakeTwoGroups();
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(MakeContents(groups));
  ASSERT_TRUE(result.ok()) << result.error;
  tlv_test::WalkedProgram walked = tlv_test::WalkProgram(result.bytes);
  ASSERT_EQ(walked.problem, "");

  EXPECT_EQ(walked.packageOffset, 1536u);
  EXPECT_EQ(walked.headerSize, 12u);
  // The installed size sums the original sizes of all files in both groups, 11000 bytes here;
  // folders add nothing.
  EXPECT_EQ(walked.installedSize, 5000u + 300 + 700 + 2000 + 0 + 3000);
  ASSERT_EQ(walked.groups.size(), 2u);

  const tlv_test::WalkedGroup& core = walked.groups[0];
  // The enums come back as the numbers the format stores: IfSameOrNewer as 2, Never as 4,
  // FileTimeAndVersion as 2, and a group that sets neither field as 0.
  EXPECT_EQ(core.overwriteRule, 2u);
  EXPECT_EQ(core.comparisonBasis, 2u);
  EXPECT_EQ(core.shared, 1u);
  EXPECT_EQ(core.reserved, 0u);
  EXPECT_EQ(core.component, "Core");
  EXPECT_EQ(core.destination, "%InstallPath%");
  const tlv_test::WalkedGroup& data = walked.groups[1];
  EXPECT_EQ(data.overwriteRule, 4u);
  EXPECT_EQ(data.comparisonBasis, 0u);
  EXPECT_EQ(data.shared, 0u);
  EXPECT_EQ(data.component, "");

  struct Expected {
    const char* path;
    std::uint8_t flags;
  };
  // Folders carry flags 0. Files carry bit 0, and those stored as zlib data carry 3. logo.bin is
  // forced raw, and empty.dat and the random noise.bin also end up with flags 1.
  const std::vector<std::vector<Expected>> expected = {
      {{"%InstallPath%\\app.exe", 3},
       {"%InstallPath%\\docs", 0},
       {"%InstallPath%\\docs\\readme.txt", 3},
       {"%InstallPath%\\docs\\img", 0},
       {"%InstallPath%\\docs\\img\\logo.bin", 1},
       {"%InstallPath%\\docs\\guide.txt", 3},
       {"%InstallPath%\\lib", 0},
       {"%InstallPath%\\lib\\empty.dat", 1}},
      {{"<CommonAppData>\\App\\noise.bin", 1}},
  };
  for (std::size_t g = 0; g < expected.size(); ++g) {
    ASSERT_EQ(walked.groups[g].entries.size(), expected[g].size());
    for (std::size_t e = 0; e < expected[g].size(); ++e) {
      const tlv_test::WalkedEntry& entry = walked.groups[g].entries[e];
      const tlv::FileTableEntry& given = groups[g].entries[e];
      SCOPED_TRACE(entry.path);
      EXPECT_EQ(entry.path, expected[g][e].path);
      EXPECT_EQ(entry.flags, expected[g][e].flags);
      // Only entries with bit 0 set have data and file fields to compare; for folders the test
      // stops at path and flags.
      if ((entry.flags & 1) == 0) continue;
      // The walker hands back the data already inflated, so it must equal the given bytes whatever
      // the stored form.
      EXPECT_EQ(entry.data, given.data);
      EXPECT_EQ(entry.sizeLow, given.data.size());
      EXPECT_EQ(entry.sizeHigh, 0u);
      EXPECT_EQ(entry.attributes, given.attributes);
      EXPECT_EQ(entry.creationTime, given.creationTime);
      EXPECT_EQ(entry.lastAccessTime, given.lastAccessTime);
      EXPECT_EQ(entry.lastWriteTime, given.lastWriteTime);
      EXPECT_EQ(entry.versionMs, given.versionMs);
      EXPECT_EQ(entry.versionLs, given.versionLs);
    }
  }
}

TEST(PackageWriter, StoreModeDecidesBetweenRawAndZlibData) {
  struct Case {
    const char* label;
    StoreMode mode;
    Bytes data;
    std::uint8_t flags;
  };
  // Auto keeps zlib only where it helps: 4000 equal bytes shrink, while random bytes and a 3-byte
  // file stay raw. Compressed is obeyed even when the result grows or the file is empty, and Raw
  // is obeyed even when the data would shrink.
  const std::vector<Case> cases = {
      {"auto, compressible", StoreMode::Auto, Bytes(4000, 'x'), 3},
      {"auto, incompressible", StoreMode::Auto, MakeRandomBytes(4000, 2), 1},
      {"auto, tiny", StoreMode::Auto, Bytes(3, 'x'), 1},
      {"forced compression, incompressible", StoreMode::Compressed, MakeRandomBytes(100, 3), 3},
      {"forced compression, empty", StoreMode::Compressed, {}, 3},
      {"raw, compressible", StoreMode::Raw, Bytes(4000, 'x'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FileGroup group;
    group.destination = "%InstallPath%";
    group.entries = {MakeFileEntry("f", 0, c.data, c.mode)};
    tlv::SetupProgramResult result = tlv::WriteSetupProgram(MakeContents({group}));
    ASSERT_TRUE(result.ok()) << result.error;
    tlv_test::WalkedProgram walked = tlv_test::WalkProgram(result.bytes);
    ASSERT_EQ(walked.problem, "");
    const tlv_test::WalkedEntry& entry = walked.groups.at(0).entries.at(0);
    EXPECT_EQ(entry.flags, c.flags);
    EXPECT_EQ(entry.data, c.data);
    // Raw data is stored at its own size. Zlib data chosen by Auto must be strictly smaller, while
    // forced zlib data may be any size.
    if (c.flags == 1) {
      EXPECT_EQ(entry.storedSize, c.data.size());
    } else if (c.mode == StoreMode::Auto) {
      EXPECT_LT(entry.storedSize, c.data.size());
    }
  }
}

// A builder compresses files on many threads and hands the table their
// stored form; sizes and flags must still describe the original data.
TEST(PackageWriter, PreparedEntriesKeepTheirStoredFormAndUncompressedSize) {
  const Bytes text(5000, 'p');
  Bytes zlib;
  std::string error;
  // The data is compressed before writing, as a builder would do, at the fastest level; the writer
  // must store these bytes as they are.
  ASSERT_TRUE(tlv::DeflateZlib(text, tlv::StreamEnding::Finished, zlib, error, tlv::kFastestCompression)) << error;
  tlv::FileTableEntry compressed = MakeFileEntry("packed.txt", 0, zlib, StoreMode::Prepared);
  // preparedIsZlib marks the stored form as zlib. uncompressedSize gives the size that the table
  // and the installed size must use, since the writer gets only the stored bytes.
  compressed.preparedIsZlib = true;
  compressed.uncompressedSize = static_cast<std::uint32_t>(text.size());
  tlv::FileTableEntry raw = MakeFileEntry("raw.bin", 0, MakeRandomBytes(300, 4), StoreMode::Prepared);
  raw.uncompressedSize = 300;
  FileGroup group;
  group.destination = "%InstallPath%";
  group.entries = {compressed, raw};
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(MakeContents({group}));
  ASSERT_TRUE(result.ok()) << result.error;
  // 5000 uncompressed bytes of the packed file plus 300 of the raw one; the stored sizes do not
  // count.
  EXPECT_EQ(result.layout.installedSize, 5300u);
  tlv_test::WalkedProgram walked = tlv_test::WalkProgram(result.bytes);
  ASSERT_EQ(walked.problem, "");
  const tlv_test::WalkedEntry& packed = walked.groups.at(0).entries.at(0);
  EXPECT_EQ(packed.flags, 3);
  // sizeLow is the original size while storedSize is the zlib size, so the two differ for the
  // packed entry.
  EXPECT_EQ(packed.sizeLow, 5000u);
  EXPECT_EQ(packed.storedSize, zlib.size());
  EXPECT_EQ(packed.data, text);
  const tlv_test::WalkedEntry& stored = walked.groups.at(0).entries.at(1);
  // Without preparedIsZlib the prepared bytes are stored raw, with flags 1.
  EXPECT_EQ(stored.flags, 1);
  EXPECT_EQ(stored.data, raw.data);
}

TEST(PackageWriter, HeaderFieldsLocateTheSettingsAndTheChecksumCoversByte40On) {
  tlv::SetupProgramContents contents = MakeContents(MakeTwoGroups());
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  ASSERT_TRUE(result.ok()) << result.error;
  const Bytes& program = result.bytes;
  const tlv::ProgramLayout& layout = result.layout;

  // The writer fills three fields of the stub: a 16-bit stub size at offset 18, the 32-bit
  // settings read size at 28, and the checksum at 36. By default the read size is the stream
  // length.
  ByteReader header(program, 18);
  EXPECT_EQ(header.U16(), contents.stub.size());
  ByteReader readSize(program, 28);
  EXPECT_EQ(readSize.U32(), layout.settingsStreamLength);
  ByteReader checksum(program, 36);
  EXPECT_EQ(checksum.U32(), ChecksumFromByte40(program));
  // Every other stub byte must come through as it was given.
  for (std::size_t i = 0; i < contents.stub.size(); ++i) {
    const bool installerField = (i >= 18 && i < 20) || (i >= 28 && i < 32) || (i >= 36 && i < 40);
    if (!installerField) {
      ASSERT_EQ(program[i], contents.stub[i]) << "stub byte " << i;
    }
  }

  // The settings stream starts after the size field at P + S and runs to
  // the end of the file, which zeros round up to 8 bytes for a signature.
  EXPECT_EQ(layout.packageOffset, contents.stub.size());
  EXPECT_EQ(layout.settingsStreamOffset, layout.packageOffset + layout.settingsOffset + 4u);
  const std::size_t streamEnd = layout.settingsStreamOffset + layout.settingsStreamLength;
  // Example: a stream ending at 10005 gives a program of (10005 + 7) / 8 * 8 = 10008 bytes, with
  // the last three bytes zero.
  EXPECT_EQ(program.size(), (streamEnd + 7) / 8 * 8);
  for (std::size_t i = streamEnd; i < program.size(); ++i) EXPECT_EQ(program[i], 0) << i;
  ByteReader packageHeader(program, layout.packageOffset + 4);
  EXPECT_EQ(packageHeader.U32(), layout.settingsOffset);
  // Reads the settings back the way the program does, taking settingsReadSize bytes from the
  // stream offset, and expects the original record bytes.
  tlv_test::InflateOutcome settings = tlv_test::InflateLikeProgram(
      program.data() + layout.settingsStreamOffset, layout.settingsReadSize,
      contents.settingsStream.size());
  EXPECT_EQ(settings.output, contents.settingsStream);

  // An explicit read size replaces the stream length, both in the field at 28 and in the layout.
  contents.settingsReadSize = 0x00100000;
  tlv::SetupProgramResult overridden = tlv::WriteSetupProgram(contents);
  ASSERT_TRUE(overridden.ok()) << overridden.error;
  ByteReader overriddenSize(overridden.bytes, 28);
  EXPECT_EQ(overriddenSize.U32(), 0x00100000u);
  EXPECT_EQ(overridden.layout.settingsReadSize, 0x00100000u);
}

TEST(PackageWriter, UpdateChecksumRepairsAPatchedProgram) {
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(MakeContents(MakeTwoGroups()));
  ASSERT_TRUE(result.ok()) << result.error;
  Bytes program = result.bytes;
  // Changing a package header value after writing leaves the checksum at 36 stale, which
  // UpdateChecksum must then repair.
  ASSERT_TRUE(tlv::PatchU32(program, result.layout.packageOffset + 8, 1));
  EXPECT_NE(ByteReader(program, 36).U32(), ChecksumFromByte40(program));
  ASSERT_TRUE(tlv::UpdateChecksum(program));
  EXPECT_EQ(ByteReader(program, 36).U32(), ChecksumFromByte40(program));

  // A 40-byte buffer has an empty checksum range but still gets a checksum field. With 39 bytes
  // there is no room for that field, so the call fails.
  Bytes exactly40(40, 0);
  ASSERT_TRUE(tlv::UpdateChecksum(exactly40));
  EXPECT_EQ(ByteReader(exactly40, 36).U32(), 1u) << "an empty range has the initial Adler-32";
  Bytes tooShort(39, 0);
  EXPECT_FALSE(tlv::UpdateChecksum(tooShort));
}

TEST(PackageWriter, StubSizeLimitsAreExact) {
  // 64 and 65535 are the smallest and largest stub sizes accepted, and 65535 still fits the 16-bit
  // size field. 63 and 65536 are refused in the next test.
  for (std::size_t size : {std::size_t{64}, std::size_t{65535}}) {
    tlv::SetupProgramContents contents = MakeContents(MakeTwoGroups());
    contents.stub = MakeStub(size);
    tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(tlv_test::WalkProgram(result.bytes).problem, "");
    EXPECT_EQ(ByteReader(result.bytes, 18).U16(), size);
  }
}

TEST(PackageWriter, BadInputIsRefusedWithAMessage) {
  struct Case {
    const char* label;
    std::function<void(tlv::SetupProgramContents&)> spoil;
    const char* messagePart;
  };
  // Builds a spoiler that replaces the entries of the first group with the given list.
  auto entries = [](std::vector<tlv::FileTableEntry> list) {
    return [list](tlv::SetupProgramContents& c) { c.fileGroups.at(0).entries = list; };
  };
  // Each case spoils one thing in otherwise valid contents. The depth cases show the rules: the
  // first entry sits at depth 0, and depth rises by only one level at a time. A folder closed by a
  // later entry cannot be re-entered: c at 0 closes a, so f at 2 finds no open depth-1 folder.
  const std::vector<Case> cases = {
      {"no stub", [](auto& c) { c.stub.clear(); }, "\"MZ\""},
      {"stub without MZ", [](auto& c) { c.stub[0] = 'Z'; c.stub[1] = 'M'; }, "\"MZ\""},
      {"stub shorter than its header", [](auto& c) { c.stub = MakeStub(63); }, "64-byte"},
      {"stub of 64 KiB", [](auto& c) { c.stub = MakeStub(65536); }, "65536"},
      {"empty destination", [](auto& c) { c.fileGroups.at(1).destination.clear(); }, "destination"},
      {"NUL in component", [](auto& c) { c.fileGroups.at(0).component = std::string("a\0b", 3); }, "NUL"},
      {"separator in name", entries({MakeFileEntry("a\\b", 0, {})}), "separator"},
      {"forward slash in name", entries({MakeFileEntry("a/b", 0, {})}), "separator"},
      {"parent folder name", entries({MakeFolderEntry("..", 0)}), "\"..\""},
      {"empty name", entries({MakeFileEntry("", 0, {})}), "empty name"},
      {"first entry below the destination", entries({MakeFileEntry("f", 1, {})}), "depth 1"},
      {"skipping a level", entries({MakeFolderEntry("a", 0), MakeFileEntry("f", 2, {})}), "depth 2"},
      {"back into a closed folder",
       entries({MakeFolderEntry("a", 0), MakeFolderEntry("b", 1), MakeFolderEntry("c", 0),
                MakeFileEntry("f", 2, {})}),
       "depth 2"},
      {"folder with data",
       entries({[] {
         tlv::FileTableEntry folder = MakeFolderEntry("a", 0);
         folder.data = {1};
         return folder;
       }()}),
       "folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    tlv::SetupProgramContents contents = MakeContents(MakeTwoGroups());
    c.spoil(contents);
    tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
    // A refused write must name the problem and hand back no bytes at all.
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << result.error;
    EXPECT_TRUE(result.bytes.empty());
  }
}

TEST(PackageWriter, PatchHelpersStayInsideTheBuffer) {
  Bytes bytes(6, 0);
  EXPECT_TRUE(tlv::PatchU16(bytes, 4, 0x1234));
  EXPECT_TRUE(tlv::PatchU32(bytes, 0, 0xA1B2C3D4));
  // Values are written little-endian: 0xA1B2C3D4 at offset 0 becomes d4 c3 b2 a1, and 0x1234 at
  // offset 4 becomes 34 12.
  EXPECT_EQ(bytes, tlv_test::Hex("d4 c3 b2 a1 34 12"));
  // A 16-bit write at 5 or a 32-bit write at 3 would reach byte 6 of a 6-byte buffer. The largest
  // possible offset must not wrap around into range. Each refused call leaves the buffer
  // unchanged.
  EXPECT_FALSE(tlv::PatchU16(bytes, 5, 0xFFFF));
  EXPECT_FALSE(tlv::PatchU32(bytes, 3, 0xFFFFFFFF));
  EXPECT_FALSE(tlv::PatchU32(bytes, static_cast<std::size_t>(-1), 0xFFFFFFFF));
  EXPECT_EQ(bytes, tlv_test::Hex("d4 c3 b2 a1 34 12"));
}

}  // namespace
