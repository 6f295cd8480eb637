// Build, then inspect and extract, then compare with the sources: the
// examples, the stored form of each file, and byte-identical rebuilds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "embedded_data.h"
#include "file_metadata.h"
#include "package_build.h"
#include "package_decode.h"
#include "package_extract.h"
#include "project_file.h"
#include "test_support.h"
#include "version_resource.h"

namespace {

namespace fs = std::filesystem;

// Every file below `folder`, by its path relative to it, with its bytes.
std::map<std::string, tlv::Bytes> FilesBelow(const fs::path& folder) {
  // Keys are generic, forward-slash relative paths, so two trees compare equal on any platform.
  std::map<std::string, tlv::Bytes> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folders are skipped, so an empty folder on either side does not affect the comparison.
    if (!entry.is_regular_file()) continue;
    files[fs::relative(entry.path(), folder).generic_u8string()] = tlvtest::ReadBytes(entry.path().u8string());
  }
  return files;
}

// When a build fails, program is left empty.
struct Built {
  tlvbuild::Project project;
  tlv::Bytes program;
};

// fileTime defaults to kFixedTime, and nullopt leaves file times to the project or the sources.
// threads is passed to the build unchanged.
Built BuildExample(const std::string& name, std::optional<std::uint64_t> fileTime = tlvtest::kFixedTime,
                   unsigned threads = 0) {
  tlvbuild::Diagnostics diagnostics;
  const std::string path = tlvtest::SourceDirectory() + "/examples/" + name + "/project.toml";
  std::optional<tlvbuild::Project> project = tlvbuild::ReadProjectFile(path, diagnostics);
  EXPECT_TRUE(project) << diagnostics.Format();
  // Failures use EXPECT, so the test goes on with an empty Built and fails on its own checks
  // later.
  if (!project) return {};
  tlvbuild::BuildOptions options;
  options.fixedFileTime = fileTime;
  options.threads = threads;
  tlvbuild::BuildSummary summary;
  std::optional<tlv::Bytes> program = tlvbuild::MakeSetupProgram(*project, options, diagnostics, summary);
  EXPECT_TRUE(program) << diagnostics.Format();
  return {*project, program.value_or(tlv::Bytes{})};
}

TEST(RoundTrip, MinimalExampleExtractsToItsSources) {
  const Built built = BuildExample("minimal");
  const tlvbuild::DecodedProgram decoded = tlvbuild::DecodeSetupProgram(built.program);
  ASSERT_FALSE(decoded.damaged()) << decoded.problems[0].where << ": " << decoded.problems[0].problem;
  tlvtest::ScratchFolder out;
  const tlvbuild::ExtractSummary summary = tlvbuild::ExtractFiles(built.program, decoded, out.Path());
  EXPECT_TRUE(summary.problems.empty());
  const fs::path sources = fs::u8path(tlvtest::SourceDirectory()) / "examples" / "minimal" / "files";
  // Extraction puts the files in a folder named after the destination variable, here InstallPath.
  EXPECT_EQ(FilesBelow(out.path() / "InstallPath"), FilesBelow(sources));
  tlvbuild::FileMetadata metadata;
  ASSERT_TRUE(tlvbuild::ReadFileMetadata(out.Path("InstallPath/readme.txt"), metadata));
  // With the time fixed, the extracted file has kFixedTime instead of its source's time.
  EXPECT_EQ(metadata.lastWriteTime, tlvtest::kFixedTime);
}

TEST(RoundTrip, FullExampleCarriesEveryRecordTypeAndEveryGroup) {
  const Built built = BuildExample("full", std::nullopt);  // the project fixes its own file time
  const tlvbuild::DecodedProgram decoded = tlvbuild::DecodeSetupProgram(built.program);
  ASSERT_FALSE(decoded.damaged()) << decoded.problems[0].where << ": " << decoded.problems[0].problem;
  std::set<int> types;
  for (const auto& record : decoded.records) types.insert(record.type);
  // Each record type from 1 to 19 must appear at least once.
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));

  ASSERT_EQ(decoded.groups.size(), 4u);
  EXPECT_EQ(decoded.groups[1].component, "Documentation");
  EXPECT_EQ(decoded.groups[2].shared, 1u);
  EXPECT_EQ(decoded.groups[2].overwriteRule, 2u);
  EXPECT_EQ(decoded.groups[2].comparisonBasis, 1u);
  const tlvbuild::DecodedEntry& plugin = decoded.groups[3].entries.at(0);
  EXPECT_FALSE(plugin.compressed()) << "compress = false";
  EXPECT_EQ(plugin.attributes, 0x21u);
  EXPECT_EQ(plugin.lastWriteTime, *tlvbuild::ParseFileTime("2024-06-01T12:00:00Z"));

  tlvtest::ScratchFolder out;
  EXPECT_TRUE(tlvbuild::ExtractFiles(built.program, decoded, out.Path()).problems.empty());
  const fs::path payload = fs::u8path(tlvtest::SourceDirectory()) / "examples" / "full" / "payload";
  const auto app = FilesBelow(payload / "app");
  auto installed = FilesBelow(out.path() / "InstallPath");
  // The plugin lands in the install folder but is not part of payload/app, so it is removed before
  // comparing.
  installed.erase("plugins/demo.dll");
  EXPECT_EQ(installed, app);
  const auto docs = FilesBelow(out.path() / "DocsFolder");
  EXPECT_EQ(docs.size(), 2u) << "manual.txt and notes.txt; old/ is excluded";
  EXPECT_EQ(docs.at("manual.txt"), tlvtest::ReadBytes((payload / "docs" / "manual.txt").u8string()));
  EXPECT_EQ(FilesBelow(out.path() / "SharedFolder"), FilesBelow(payload / "shared"));
}

TEST(RoundTrip, RebuildsAreByteIdentical) {
  // One thread here and threads = 0 on the next line; the bytes must still match.
  const tlv::Bytes first = BuildExample("full", std::nullopt, 1).program;
  const tlv::Bytes second = BuildExample("full", std::nullopt, 0).program;
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second) << "the same project gives the same bytes, on one thread or on all";
}

TEST(RoundTrip, FileTimesComeFromTheSourcesUnlessFixed) {
  tlvtest::ScratchFolder folder;
  const std::string file = folder.Write("files/a.txt", "hello");
  const std::string project =
      "name = \"T\"\nshort_name = \"T\"\ninstall_path = 'C:\\T'\n[[files]]\nsource = \"files\"\n";
  // The time unit is 100 ns, so this is one hour (3600 × 10,000,000) later than kFixedTime.
  const std::uint64_t sourceTime = tlvtest::kFixedTime + 3600ULL * 10000000ULL;
  ASSERT_TRUE(tlvbuild::WriteFileTime(file, sourceTime));

  tlvbuild::Diagnostics diagnostics;
  auto parsed = tlvtest::ParseProject(folder, project, diagnostics);
  ASSERT_TRUE(parsed);
  tlvbuild::BuildSummary summary;
  // Default options fix no file time, so the entry carries the time just written to the source.
  const auto fromSource = tlvbuild::MakeSetupProgram(*parsed, {}, diagnostics, summary);
  ASSERT_TRUE(fromSource) << diagnostics.Format();
  const auto decoded = tlvbuild::DecodeSetupProgram(*fromSource);
  EXPECT_EQ(decoded.groups.at(0).entries.at(0).lastWriteTime, sourceTime);

  // With a fixed time, touching the sources changes nothing.
  const auto fixedBefore = tlvtest::BuildProject(folder, project);
  // Moves the source's time on by one second.
  ASSERT_TRUE(tlvbuild::WriteFileTime(file, sourceTime + 10000000ULL));
  const auto fixedAfter = tlvtest::BuildProject(folder, project);
  ASSERT_TRUE(fixedBefore.program && fixedAfter.program);
  EXPECT_EQ(*fixedBefore.program, *fixedAfter.program);
}

TEST(RoundTrip, StoresCompressedOnlyWhenSmallerAndRecordsVersions) {
  tlvtest::ScratchFolder folder;
  // A fixed seed makes the same noise every run. Random bytes do not get smaller when compressed,
  // so noise.bin is stored raw at its full 20000 bytes.
  std::mt19937 random(7);
  tlv::Bytes noise(20000);
  for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
  folder.Write("files/noise.bin", noise);
  folder.Write("files/text.txt", std::string(20000, 'a'));
  folder.Write("files/empty.txt", "");
  folder.Write("files/tool.exe", tlvtest::VersionedStub());
  const auto built = tlvtest::BuildProject(
      folder, "name = \"T\"\nshort_name = \"T\"\ninstall_path = 'C:\\T'\n[[files]]\nsource = \"files\"\n");
  ASSERT_TRUE(built.program) << built.diagnostics.Format();
  const auto decoded = tlvbuild::DecodeSetupProgram(*built.program);
  ASSERT_FALSE(decoded.damaged());
  std::map<std::string, tlvbuild::DecodedEntry> entries;
  // operator[] adds an empty entry for a missing name, so a missing file fails the checks instead
  // of crashing.
  for (const auto& entry : decoded.groups.at(0).entries) entries[entry.name] = entry;
  EXPECT_FALSE(entries["noise.bin"].compressed());
  EXPECT_EQ(entries["noise.bin"].storedSize, 20000u);
  EXPECT_TRUE(entries["text.txt"].compressed());
  EXPECT_LT(entries["text.txt"].storedSize, 200u);
  EXPECT_EQ(entries["empty.txt"].size, 0u);
  const tlv::Bytes stub = tlvtest::VersionedStub();
  const auto version = tlvbuild::ReadVersionResource(stub.data(), stub.size());
  ASSERT_TRUE(version);
  // The version numbers recorded must be those read from the stub's own version resource. A file
  // without one records 0.
  EXPECT_EQ(entries["tool.exe"].versionMs, version->ms);
  EXPECT_EQ(entries["tool.exe"].versionLs, version->ls);
  EXPECT_EQ(entries["text.txt"].versionMs, 0u);
  // The uninstaller is the stub as the program carries it.
  EXPECT_EQ(decoded.installedSize, 40000u + decoded.packageOffset);
}

}  // namespace
