// Reading the package out of a setup program: the headers, the settings block, the record walk and the
// checksum, over setup programs made by the package writer and then damaged on purpose.
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

#include "base/process_state.h"
#include "host_ports.h"
#include "package/package_checksum.h"
#include "package/package_format.h"
#include "package/package_reader.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"
#include "package_writer.h"
#include "settings_stream.h"

namespace {

const char kDamaged[] = "The setup file is damaged!";
const char kNoPackage[] = "The setup file holds no install package.";
const char kSettingsOutside[] = "The install package is damaged: its settings lie outside the setup file.";
const char kRecordPastEnd[] =
    "The install package is damaged: a settings record runs past the end of the settings.";
const char kNoTerminator[] = "The install package is damaged: its settings end before their last record.";

tlv::Bytes FakeStub() {
  tlv::Bytes stub(1024, 0x90);
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

tlv::Bytes MakeProgram(const tlv::SettingsStream& settings,
                       tlv::Terminator terminator = tlv::Terminator::Write) {
  tlv::SetupProgramContents contents;
  contents.stub = FakeStub();
  contents.settingsStream = settings.Finish(terminator).bytes;
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  tlv::FileTableEntry file;
  file.kind = tlv::EntryKind::File;
  file.name = "readme.txt";
  file.data = tlv::Bytes(3000, 'a');
  group.entries.push_back(file);
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

tlv::SettingsStream ThreeRecords() {
  tlv::SettingsStream settings;
  settings.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
  settings.AddLicenceText("Licence");
  settings.AddRawRecord(77, {1, 2, 3});
  return settings;
}

struct LoadResult {
  bool ok;
  std::vector<std::string> messages;
  int records;
};

LoadResult Load(const tlv::Bytes& program, std::function<void(MemoryFile&)> tweak = nullptr) {
  ResetProgramState();
  RecordedBoxes().clear();
  MemoryFile file{program.data(), program.size()};
  if (tweak) tweak(file);
  g_process.own_file = &file;
  LoadResult result;
  result.ok = LoadSettingsBlock();
  for (const RecordedBox& box : RecordedBoxes()) {
    EXPECT_EQ(box.caption, "Tolvane");
    EXPECT_EQ(box.style, 0x10u) << "error icon";
    result.messages.push_back(box.text);
  }
  result.records = g_package.settings_record_count;
  ReleaseSettings();
  free(g_package.settings_buffer);
  g_package.settings_buffer = nullptr;
  return result;
}

TEST(PackageReader, ReadsEveryRecordOfAGoodPackage) {
  LoadResult result = Load(MakeProgram(ThreeRecords()));
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_EQ(result.records, 3);
}

// Builders may store more than the stream's length as the read size, and an uncompressed size far beyond
// what the stream can give must not make the reader ask for gigabytes.
TEST(PackageReader, OversizedSizeFieldsAreHarmless) {
  tlv::SetupProgramResult written = tlv::WriteSetupProgram(
      {FakeStub(), {}, ThreeRecords().Finish().bytes, tlv::StreamEnding::SyncFlush, std::nullopt});
  for (int field : {0, 1}) {
    tlv::Bytes program = written.bytes;
    if (field == 0) tlv::PatchU32(program, 28, 0x7FFFFFFF);
    if (field == 1) tlv::PatchU32(program, written.layout.settingsStreamOffset - 4, 0xFFFFFFF0);
    tlv::UpdateChecksum(program);
    LoadResult result = Load(program);
    EXPECT_TRUE(result.ok) << field;
    EXPECT_EQ(result.records, 3) << field;
  }
}

// Every damaged layout ends the run with one message and hands no record to the loader.
TEST(PackageReader, DamagedLayoutsAreReportedAndLoadNothing) {
  const tlv::Bytes good = MakeProgram(ThreeRecords());
  const uint32_t package = good[18] | good[19] << 8;
  struct Case {
    const char* what;
    std::function<void(tlv::Bytes&)> damage;
    const char* message;
  } cases[] = {
      {"short header", [](tlv::Bytes& p) { p.resize(63); }, "Error reading the module file header."},
      {"no package offset", [](tlv::Bytes& p) { tlv::PatchU16(p, 18, 0); }, kNoPackage},
      {"package offset past the end", [](tlv::Bytes& p) { p.resize(1030); }, kNoPackage},
      {"settings offset past the end",
       [&](tlv::Bytes& p) { tlv::PatchU32(p, package + 4, 0x10000000); }, kSettingsOutside},
      {"settings offset inside the header", [&](tlv::Bytes& p) { tlv::PatchU32(p, package + 4, 4); },
       kSettingsOutside},
      {"flipped byte after offset 40", [&](tlv::Bytes& p) { p[50] ^= 0x40; }, kDamaged},
  };
  for (const Case& c : cases) {
    tlv::Bytes program = good;
    c.damage(program);
    if (c.message != kDamaged && program.size() >= 40) tlv::UpdateChecksum(program);
    LoadResult result = Load(program);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.messages, std::vector<std::string>{c.message}) << c.what;
    if (c.message != kDamaged) {
      EXPECT_EQ(result.records, 0) << c.what;
    }
  }
}

TEST(PackageReader, DamagedRecordStreamsAreReportedAndLoadNothing) {
  tlv::SettingsStream unterminated = ThreeRecords();
  LoadResult result = Load(MakeProgram(unterminated, tlv::Terminator::Omit));
  EXPECT_EQ(result.messages, std::vector<std::string>{kNoTerminator});
  EXPECT_EQ(result.records, 0);

  // A record whose length claims more than the stream holds.
  tlv::SettingsStream overlong = ThreeRecords();
  overlong.AddRawRecord(3, {});
  tlv::Bytes stream = overlong.Finish(tlv::Terminator::Omit).bytes;
  tlv::PatchU32(stream, stream.size() - 4, 0x7FFFFFF0);
  tlv::SetupProgramContents contents;
  contents.stub = FakeStub();
  contents.settingsStream = stream;
  result = Load(tlv::WriteSetupProgram(contents).bytes);
  EXPECT_EQ(result.messages, std::vector<std::string>{kRecordPastEnd});
  EXPECT_EQ(result.records, 0);

  // A read size that cuts the compressed stream short leaves the stream without its end.
  tlv::SettingsStream many;
  for (int i = 0; i < 400; ++i) many.AddVariable("%Name" + std::to_string(i) + "%", std::to_string(i * 7919));
  contents.settingsStream = many.Finish().bytes;
  contents.settingsReadSize = 100;
  result = Load(tlv::WriteSetupProgram(contents).bytes);
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_TRUE(result.messages[0] == kNoTerminator || result.messages[0] == kRecordPastEnd)
      << result.messages[0];
  EXPECT_EQ(result.records, 0);
}

TEST(PackageReader, FileErrorsHaveTheirOwnMessages) {
  const tlv::Bytes program = MakeProgram(ThreeRecords());
  LoadResult result = Load(program, [](MemoryFile& f) { f.fail_size = true; });
  EXPECT_EQ(result.messages, std::vector<std::string>{"Error retrieving the module file size."});
  // Four reads fetch the headers and the settings; the fifth is the first piece of the checksum.
  result = Load(program, [&](MemoryFile& f) { f.fail_read_number = 6; });
  EXPECT_EQ(result.messages, std::vector<std::string>{"Error getting the file CRC."});
}

// The checksum covers bytes 40 to the end, read as a 512-byte first piece (where the signing fields
// are) and then in 64 KiB blocks, with no empty read at the end.
TEST(PackageChecksum, CoversEveryByteFromOffset40InFullPieces) {
  for (size_t size : {40u, 41u, 552u, 553u, 1064u, 40u + 512u * 9u, 3000u, 552u + 65536u, 552u + 65536u * 2u + 3u}) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = (uint8_t)(i * 31 + 7);
    uint32_t expected = adler32(1, data.data() + 40, (uInt)(size - 40));
    if (size == 40) {
      EXPECT_EQ(expected, 1u);
    }
    MemoryFile file{data.data(), data.size()};
    RecordedBoxes().clear();
    EXPECT_TRUE(VerifyPackageChecksum(&file, expected)) << size;
    const size_t rest = size > 552 ? size - 552 : 0;
    EXPECT_EQ(file.reads, (int)((size > 40) + (rest + 65535) / 65536)) << size;
    for (uint32_t asked : file.read_sizes) EXPECT_GT(asked, 0u);
    EXPECT_FALSE(VerifyPackageChecksum(&file, expected + 1)) << size;
    EXPECT_EQ(RecordedBoxes().back().text, kDamaged);
  }
}


// A fake stub with a PE header where a real one has it, so that the signing fields can be found.
tlv::Bytes SignableProgram() {
  tlv::SetupProgramContents contents;
  contents.stub = FakeStub();
  const uint32_t pe = 0x80;
  for (uint32_t i = 0; i < 4; ++i) contents.stub[kPeHeaderPointerField + i] = (uint8_t)(pe >> (8 * i));
  for (uint32_t i = pe; i < pe + kCertificateEntryEnd; ++i) contents.stub[i] = 0;
  contents.stub[pe] = 'P';
  contents.stub[pe + 1] = 'E';
  contents.settingsStream = ThreeRecords().Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  tlv::FileTableEntry file;
  file.kind = tlv::EntryKind::File;
  file.name = "odd.txt";
  file.data = tlv::Bytes(1001, 'b');  // no multiple of 8 on its own
  group.entries.push_back(file);
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

void PutU32(tlv::Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (uint8_t)(value >> (8 * i));
}

// What signing does: a new PE checksum, the certificate directory entry, the table at the end.
tlv::Bytes Sign(tlv::Bytes program, uint32_t table_size = 40) {
  const uint32_t pe = 0x80;
  PutU32(program, pe + kPeChecksumField, 0x0001BD6D);
  PutU32(program, pe + kCertificateEntryField, (uint32_t)program.size());
  PutU32(program, pe + kCertificateEntryField + 4, table_size);
  for (uint32_t i = 0; i < table_size; ++i) program.push_back((uint8_t)(i * 7 + 1));
  return program;
}

bool StubAccepts(const tlv::Bytes& program) {
  MemoryFile file{program.data(), program.size()};
  return VerifyPackageChecksum(&file, ReadU32(program.data() + kChecksumField));
}

// Signing changes the PE checksum and the certificate entry and appends the table; the program and the
// builder pass over exactly that, and still see any other change.
TEST(PackageChecksum, PassesOverWhatSigningChangesAndNothingElse) {
  const tlv::Bytes built = SignableProgram();
  EXPECT_EQ(built.size() % kCertificateAlignment, 0u) << "signing must find nothing to pad";
  const uint32_t stored = ReadU32(built.data() + kChecksumField);
  const tlv::Bytes signed_program = Sign(built);
  EXPECT_TRUE(StubAccepts(built));
  EXPECT_TRUE(StubAccepts(signed_program));
  EXPECT_EQ(tlv::ComputeProgramChecksum(signed_program), stored) << "the builder and the program disagree";

  struct Damage {
    const char* what;
    std::function<void(tlv::Bytes&)> apply;
    bool accepted;
  };
  const size_t end = built.size();
  const Damage cases[] = {
      {"a byte of the package", [&](tlv::Bytes& b) { b[end - 20] ^= 1; }, false},
      {"a byte of the headers", [](tlv::Bytes& b) { b[0x90] ^= 1; }, false},
      {"a byte of the certificate table", [&](tlv::Bytes& b) { b[end + 3] ^= 1; }, true},
      // A damaged entry no longer names a table that ends the file: the table then counts, and fails.
      {"a bit of the table's offset", [](tlv::Bytes& b) { b[0x80 + kCertificateEntryField] ^= 0x10; }, false},
      {"a bit of the table's size", [](tlv::Bytes& b) { b[0x80 + kCertificateEntryField + 4] ^= 1; }, false},
      {"a table that does not end the file", [](tlv::Bytes& b) { b.push_back(0); }, false},
      {"an entry that points into the headers",
       [](tlv::Bytes& b) {
         PutU32(b, 0x80 + kCertificateEntryField, 100);
         PutU32(b, 0x80 + kCertificateEntryField + 4, (uint32_t)b.size() - 100);
       },
       false},
  };
  for (const Damage& damage : cases) {
    tlv::Bytes changed = signed_program;
    damage.apply(changed);
    EXPECT_EQ(StubAccepts(changed), damage.accepted) << damage.what;
    EXPECT_EQ(tlv::ComputeProgramChecksum(changed) == stored, damage.accepted) << damage.what;
  }
}

}  // namespace
