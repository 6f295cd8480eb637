// The builder writes the program as the files are compressed, a few files
// ahead, large files a piece at a time with their compressed bytes waiting
// in a temporary file. Its output must stay the bytes that the writer made
// when it held the whole package in memory.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <map>

#include "embedded_data.h"
#include "package_build.h"
#include "package_decode.h"
#include "package_extract.h"
#include "package_writer.h"
#include "project_file.h"
#include "test_support.h"
#include "version_resource.h"

namespace {

const char kProject[] = "name = \"G\"\nshort_name = \"G\"\ninstall_path = 'C:\\G'\n[[files]]\nsource = \"files\"\n";

// A small generator that a script can repeat byte for byte, so that the fixture could be built with an
// earlier tlvbuild.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : state_(seed) {}
  std::uint8_t Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<std::uint8_t>(state_ >> 24);
  }

 private:
  std::uint32_t state_;
};

// Text, nothing, 5 MiB that compress to more than the builder keeps in memory (half noise, half text),
// and 1.5 MiB of noise that is stored as it is.
void WriteFixture(const tlvtest::ScratchFolder& folder) {
  std::string readme;
  for (int i = 0; i < 400; ++i) readme += "line " + std::to_string(i) + " of the readme\n";
  folder.Write("files/readme.txt", readme);
  folder.Write("files/empty.txt", "");
  tlv::Bytes mixed;
  Lcg mixedNoise(1);
  for (int block = 0; block < 5 * 256; ++block) {
    for (int j = 0; j < 2048; ++j) mixed.push_back(mixedNoise.Next());
    for (int j = 0; j < 2048; ++j) mixed.push_back(static_cast<std::uint8_t>('a' + (j * 7 + block) % 26));
  }
  folder.Write("files/big/mixed.bin", mixed);
  tlv::Bytes noise(1572864);
  Lcg noiseSource(2);
  for (auto& byte : noise) byte = noiseSource.Next();
  folder.Write("files/big/noise.bin", noise);
}

std::uint32_t ReadU32(const tlv::Bytes& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16) |
         static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::optional<tlv::Bytes> BuildToFile(const tlvtest::ScratchFolder& folder, unsigned threads) {
  tlvbuild::Diagnostics diagnostics;
  std::optional<tlvbuild::Project> project = tlvtest::ParseProject(folder, kProject, diagnostics);
  if (!project) return std::nullopt;
  tlvbuild::BuildOptions options;
  options.threads = threads;
  options.fixedFileTime = tlvtest::kFixedTime;
  tlvbuild::BuildSummary summary;
  const std::string output = folder.Path("setup.exe");
  const std::string problem = tlvbuild::BuildProgramFile(*project, options, output, diagnostics, summary);
  EXPECT_EQ(problem, "");
  EXPECT_TRUE(diagnostics.empty()) << diagnostics.Format();
  EXPECT_FALSE(std::filesystem::exists(output + ".part"));
  if (!problem.empty() || !diagnostics.empty()) return std::nullopt;
  tlv::Bytes bytes = tlvtest::ReadBytes(output);
  EXPECT_EQ(summary.programBytes, bytes.size());
  return bytes;
}

TEST(StreamedBuild, WritesTheFileTableThatTheWholeInMemoryWriterWrote) {
  tlvtest::ScratchFolder folder;
  WriteFixture(folder);
  // The file table of this fixture as tlvbuild wrote it before it streamed: its length and CRC-32.
  const std::size_t kTableLength = 4225476;
  const std::uint32_t kTableCrc = 0x1904FAC8;
  for (unsigned threads : {1u, 0u}) {
    const std::optional<tlv::Bytes> program = BuildToFile(folder, threads);
    ASSERT_TRUE(program);
    const std::size_t package = static_cast<std::size_t>((*program)[18] | (*program)[19] << 8);
    const std::size_t settings = package + ReadU32(*program, package + 4);
    ASSERT_LE(settings, program->size());
    const tlv::Bytes table(program->begin() + package + 12, program->begin() + settings);
    EXPECT_EQ(table.size(), kTableLength) << threads << " threads";
    EXPECT_EQ(crc32(0, table.data(), static_cast<uInt>(table.size())), kTableCrc) << threads << " threads";
    EXPECT_EQ(ReadU32(*program, tlv::kChecksumField), tlv::ComputeProgramChecksum(*program));

    const tlvtest::BuiltProgram inMemory = tlvtest::BuildProject(folder, kProject, threads);
    ASSERT_TRUE(inMemory.program) << inMemory.diagnostics.Format();
    EXPECT_TRUE(*inMemory.program == *program) << "the file and the bytes in memory are the same program";
  }
}

TEST(StreamedBuild, LargeFilesExtractToTheirSourcesAndKeepTheirVersions) {
  tlvtest::ScratchFolder folder;
  WriteFixture(folder);
  // A program larger than a piece: its version resource is read from the file where it lies.
  tlv::Bytes tool = tlvtest::VersionedStub();
  tool.resize(tool.size() + (std::size_t{3} << 20), 0);
  folder.Write("files/big/tool.exe", tool);
  const std::optional<tlv::Bytes> program = BuildToFile(folder, 0);
  ASSERT_TRUE(program);
  const tlvbuild::DecodedProgram decoded = tlvbuild::DecodeSetupProgram(*program);
  ASSERT_FALSE(decoded.damaged());
  std::map<std::string, tlvbuild::DecodedEntry> entries;
  for (const auto& entry : decoded.groups.at(0).entries) entries[entry.name] = entry;
  EXPECT_FALSE(entries["noise.bin"].compressed());
  EXPECT_TRUE(entries["mixed.bin"].compressed());
  EXPECT_TRUE(entries["tool.exe"].compressed());
  const auto version = tlvbuild::ReadVersionResource(tool.data(), tool.size());
  ASSERT_TRUE(version);
  EXPECT_EQ(entries["tool.exe"].versionMs, version->ms);
  EXPECT_EQ(entries["tool.exe"].versionLs, version->ls);

  tlvtest::ScratchFolder out;
  const tlvbuild::ExtractSummary summary = tlvbuild::ExtractFiles(*program, decoded, out.Path());
  EXPECT_TRUE(summary.problems.empty());
  for (const char* name : {"big/mixed.bin", "big/noise.bin", "big/tool.exe", "readme.txt", "empty.txt"}) {
    EXPECT_EQ(tlvtest::ReadBytes(folder.Path(std::string("files/") + name)),
              tlvtest::ReadBytes(out.Path(std::string("InstallPath/") + name)))
        << name;
  }
}

}  // namespace
