// The builder side of the package rules: the writer refuses what the setup program would refuse to
// read, and inspect and extract place and size entries exactly as the setup program does, with memory
// bounded by the data that is there, not by what an entry declares.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "package_decode.h"
#include "package_extract.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "test_support.h"

namespace {

tlv::Bytes Stub() {
  tlv::Bytes stub(1024, 0x90);
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

tlv::FileGroup GroupWith(const std::string& name) {
  tlv::FileGroup group;
  group.destination = "C:\\Tool";
  group.entries.push_back(tlv::MakeFileEntry(name, 0, tlv::Bytes(10, 'x'), tlv::StoreMode::Raw));
  return group;
}

TEST(HostilePackageWriter, RefusesEntryNamesTheSetupProgramRefuses) {
  const struct {
    std::string name;
    bool written;
  } cases[] = {
      {"readme.txt", true},     {"con_notes.txt", true},     {"COM10", true},
      {"CON", false},           {"nul.txt", false},          {"Aux  ", false},
      {"lpt1.log.gz", false},   {"com3.", false},            {"CONIN$", false},
      {"a,b.txt", false},       {"a\nb.txt", false},         {"tab\t", false},
      {"a:b", false},           {"a*", false},               {". .", false},
      {std::string(255, 'n'), true}, {std::string(256, 'n'), false},
  };
  for (const auto& c : cases) {
    tlv::FileTableResult table = tlv::EncodeFileTable({GroupWith(c.name)});
    EXPECT_EQ(table.ok(), c.written) << '"' << c.name << "\": " << table.error;
  }
}

TEST(HostilePackageWriter, RefusesProductNamesAndSizesTheSetupProgramRefuses) {
  const struct {
    const char* short_name;
    const char* full_name;
    std::uint8_t flags;
    bool written;
  } products[] = {
      {"Tool", "Tool 1.0, the best", tlv::kInstallCreateUninstaller, true},
      {"", "Tool", 0, true},
      {"", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Vendor\\Tool", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Tool,1", "Tool", tlv::kInstallCreateUninstaller, false},
      {"Tool", "Tool\nb,C:\\Windows\\x.dll", 0, false},
      {"Tool\r", "Tool", 0, false},
  };
  for (const auto& c : products) {
    tlv::SettingsStream settings;
    tlv::ProductRecord product;
    product.shortName = c.short_name;
    product.fullName = c.full_name;
    product.installFlags = c.flags;
    settings.AddProduct(product);
    EXPECT_EQ(settings.Finish().ok(), c.written) << '"' << c.short_name << "\" \"" << c.full_name << '"';
  }

  // A prepared file may not declare a size its stored bytes cannot make.
  for (const auto& [is_zlib, declared, written] :
       {std::tuple{false, 10u, true}, {false, 11u, false}, {true, 10u * 1032, true}, {true, 1u << 30, false}}) {
    tlv::FileGroup group = GroupWith("a.bin");
    group.entries[0].storeMode = tlv::StoreMode::Prepared;
    group.entries[0].preparedIsZlib = is_zlib;
    group.entries[0].uncompressedSize = declared;
    EXPECT_EQ(tlv::EncodeFileTable({group}).ok(), written) << is_zlib << " " << declared;
  }
}

// Replaces the u32 right after the name `name` (an entry's depth) or 8 bytes further on from its flag
// byte (a file's declared size low half).
void PatchAfterName(tlv::Bytes& program, const std::string& name, std::size_t offset, std::uint32_t value) {
  const std::string key = name + std::string(1, '\0');
  auto at = std::search(program.begin(), program.end(), key.begin(), key.end());
  ASSERT_NE(at, program.end()) << name;
  std::size_t field = static_cast<std::size_t>(at - program.begin()) + key.size() + offset;
  for (int i = 0; i < 4; ++i) program[field + i] = static_cast<std::uint8_t>(value >> (8 * i));
  tlv::UpdateChecksum(program);
}

const std::size_t kDepthField = 0;
const std::size_t kSizeField = 4 + 1 + 4 + 24 + 4;  // depth, flags, attributes, times, size high

tlv::Bytes TreeProgram(tlv::StoreMode mode) {
  tlv::SetupProgramContents contents;
  contents.stub = Stub();
  contents.settingsStream = tlv::SettingsStream().Finish().bytes;
  tlv::FileGroup group;
  group.destination = "C:\\Tool";
  group.entries.push_back(tlv::MakeFolderEntry("A", 0));
  group.entries.push_back(tlv::MakeFolderEntry("B", 1));
  group.entries.push_back(tlv::MakeFolderEntry("C", 0));
  group.entries.push_back(tlv::MakeFileEntry("f.txt", 1, tlv::Bytes(5000, 'f'), mode));
  group.entries.push_back(tlv::MakeFileEntry("g.txt", 0, tlv::Bytes(10, 'g'), tlv::StoreMode::Raw));
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

std::string Problems(const tlvbuild::DecodedProgram& decoded) {
  std::string all;
  for (const auto& problem : decoded.problems) all += problem.problem + "\n";
  return all;
}

// After C at depth 0 only one folder is open: an entry at depth 2 would need A\B, which the setup
// program no longer keeps. Inspect and extract stop there, as the setup program does.
TEST(HostilePackageDecode, PlacesEntriesByTheSetupProgramsRule) {
  tlv::Bytes program = TreeProgram(tlv::StoreMode::Raw);
  PatchAfterName(program, "f.txt", kDepthField, 2);
  const auto decoded = tlvbuild::DecodeSetupProgram(program);
  EXPECT_NE(Problems(decoded).find("\"f.txt\" lies 2 folders deep, but only 1 are open before it"), std::string::npos)
      << Problems(decoded);
  ASSERT_EQ(decoded.groups.size(), 1u);
  std::vector<std::string> paths;
  for (const auto& entry : decoded.groups[0].entries) paths.push_back(entry.path);
  EXPECT_EQ(paths, (std::vector<std::string>{"A", "A\\B", "C"})) << "nothing after the damage";

  tlvtest::ScratchFolder out;
  const auto summary = tlvbuild::ExtractFiles(program, decoded, out.Path("x"));
  EXPECT_FALSE(std::filesystem::exists(out.Path("x/C/Tool/C/f.txt")));
  EXPECT_FALSE(std::filesystem::exists(out.Path("x/C/Tool/C/B/f.txt")));
  EXPECT_FALSE(std::filesystem::exists(out.Path("x/C/Tool/g.txt")));
  EXPECT_EQ(summary.files, 0u);
}

// Declared sizes: beyond what the stored bytes can make (refused before anything is allocated), or
// within reach but not what the data make (written, then taken back). Extraction stays quick and small.
TEST(HostilePackageDecode, DeclaredSizesNeverReserveMemoryOrDisk) {
  const struct {
    tlv::StoreMode mode;
    std::uint32_t declared;
    const char* problem;
  } cases[] = {
      {tlv::StoreMode::Compressed, 0xFFFFFFF0u, "which its"},
      {tlv::StoreMode::Compressed, 1u << 30, "which its"},
      {tlv::StoreMode::Raw, 5001, "which its"},
      {tlv::StoreMode::Compressed, 5001, "do not make its 5001 bytes"},
      {tlv::StoreMode::Compressed, 4999, "do not make its 4999 bytes"},
  };
  for (const auto& c : cases) {
    tlv::Bytes program = TreeProgram(c.mode);
    PatchAfterName(program, "f.txt", kSizeField, c.declared);
    const auto start = std::chrono::steady_clock::now();
    const auto decoded = tlvbuild::DecodeSetupProgram(program);
    tlvtest::ScratchFolder out;
    const auto summary = tlvbuild::ExtractFiles(program, decoded, out.Path("x"));
    std::string all = Problems(decoded);
    for (const auto& problem : summary.problems) all += problem.problem + "\n";
    EXPECT_NE(all.find(c.problem), std::string::npos) << c.declared << "\n" << all;
    EXPECT_FALSE(std::filesystem::exists(out.Path("x/C/Tool/C/f.txt"))) << c.declared;
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
  }
}

}  // namespace
