// inspect and extract on damaged setup programs: each kind of damage is
// named with where it is, nothing crashes, and extraction never writes
// outside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "inspect_report.h"
#include "package_decode.h"
#include "package_extract.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "test_support.h"

namespace {

// Built once per process by the static lambda, then returned by copy, so each test can damage its
// own bytes. If the build fails it yields empty bytes, which the callers assert against.
tlv::Bytes SmallProgram() {
  static const tlv::Bytes program = [] {
    tlvtest::ScratchFolder folder;
    folder.Write("files/readme.txt", std::string(3000, 'r'));
    folder.Write("files/docs/aa.txt", "guide");
    const auto built = tlvtest::BuildProject(
        folder, "name = \"T\"\nshort_name = \"T\"\ninstall_path = 'C:\\T'\n[[files]]\nsource = \"files\"\n");
    return built.program.value_or(tlv::Bytes{});
  }();
  return program;
}

// Reads a little-endian u32. The top byte is cast before the shift so that a byte of 0x80 or more
// is not shifted into a signed int's sign bit.
std::uint32_t ReadU32(const tlv::Bytes& bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Each case pairs a damaging edit with a piece of the problem text the decoder must report.
struct Damage {
  const char* name;
  std::function<void(tlv::Bytes&)> apply;  // the checksum is repaired afterwards unless the damage is to it
  bool repairChecksum;
  const char* problem;
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class DamagedPrograms : public testing::TestWithParam<Damage> {};

// Copy, damage, and optionally repair the checksum so the decoder gets past its checksum check to
// the damage. The expected text must then appear in the where: problem list and in the text
// report.
TEST_P(DamagedPrograms, AreReportedWithWhereTheDamageIs) {
  tlv::Bytes program = SmallProgram();
  ASSERT_FALSE(program.empty());
  GetParam().apply(program);
  if (GetParam().repairChecksum) tlv::UpdateChecksum(program);
  const tlvbuild::DecodedProgram decoded = tlvbuild::DecodeSetupProgram(program);
  ASSERT_TRUE(decoded.damaged());
  std::string all;
  for (const auto& problem : decoded.problems) all += problem.where + ": " + problem.problem + "\n";
  EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
  // Both forms of the report come out whole.
  EXPECT_NE(tlvbuild::FormatInspectText(decoded, "x.exe").find(GetParam().problem), std::string::npos);
  EXPECT_NE(tlvbuild::FormatInspectJson(decoded, "x.exe").find("\"damaged\": true"), std::string::npos);
}

// Reads the package offset as a 16-bit little-endian value from bytes 18 and 19 of the program.
std::size_t PackageOffset(const tlv::Bytes& program) { return program[18] | program[19] << 8; }

// FlippedByte keeps the stale checksum, so the place reported is the checksum's own position
// rather than the flipped byte. The other cases repair it so their own damage is what gets
// reported.
INSTANTIATE_TEST_SUITE_P(
    EachKind, DamagedPrograms,
    testing::Values(
        Damage{"FlippedByte", [](tlv::Bytes& p) { p[p.size() / 2] ^= 1; }, false, "file offset 0x24: the checksum is"},
        Damage{"NoProgram", [](tlv::Bytes& p) { p[0] = 'X'; }, false, "is no Windows program"},
        Damage{"PackageOffsetBeyondEnd", [](tlv::Bytes& p) { p.resize(PackageOffset(p) + 6); }, true,
               "leaves no room for a package header"},
        Damage{"SettingsOffsetOutside",
               [](tlv::Bytes& p) { tlv::PatchU32(p, PackageOffset(p) + 4, 0x7FFFFFFF); }, true,
               "points outside the file"},
        Damage{"GroupEndOutsideTable",
               [](tlv::Bytes& p) { tlv::PatchU32(p, PackageOffset(p) + 12, 0x7FFFFFF0); }, true,
               "does not lie between this group and the end of the file table"},
        Damage{"EntryRunsPastGroup",
               [](tlv::Bytes& p) {
                 // Pulls the group end stored at package+12 back by 100 bytes, so the group's last
                 // entry runs past it.
                 const std::size_t group = PackageOffset(p) + 12;
                 tlv::PatchU32(p, group, ReadU32(p, group) - 100);
               },
               true, "runs past the end of its group"},
        Damage{"SettingsCutShort", [](tlv::Bytes& p) { p.resize(p.size() - 40); }, true, "the settings"},
        Damage{"SettingsScrambled",
               [](tlv::Bytes& p) {
                 // The stream starts 4 bytes after the settings offset stored at package+4. Bytes
                 // 2 to 39 are XORed with 0x5A, and the first two are left as they are.
                 const std::size_t stream = PackageOffset(p) + ReadU32(p, PackageOffset(p) + 4) + 4;
                 for (std::size_t i = stream + 2; i < stream + 40; ++i) p[i] ^= 0x5A;
               },
               true, "the compressed settings are damaged"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// Four odd records, but the page-7 string must not be reported because its table exists; that
// leaves exactly three problems.
TEST(DamagedPrograms, RecordsTheSetupProgramIgnoresAreNamed) {
  tlv::SettingsStream settings;
  settings.AddLocalizedString(120, 1, 1, "beyond the language ids");
  settings.AddLocalizedString(9, 50, 1, "no such table");
  settings.AddLanguageList(true, {});
  settings.AddLocalizedString(9, 7, 1, "page 7 has no dialog, but the table exists");
  tlv::SetupProgramContents contents;
  contents.stub = SmallProgram();
  // A whole built program is cut to its first 4096 bytes and used as the stub.
  contents.stub.resize(4096);
  contents.settingsStream = settings.Finish().bytes;
  const auto decoded = tlvbuild::DecodeSetupProgram(tlv::WriteSetupProgram(contents).bytes);
  std::string all;
  for (const auto& problem : decoded.problems) all += problem.problem + "\n";
  EXPECT_EQ(decoded.problems.size(), 3u) << all;
  EXPECT_NE(all.find("language id 120 is 98 or more"), std::string::npos) << all;
  EXPECT_NE(all.find("there is no text table 50"), std::string::npos) << all;
  EXPECT_NE(all.find("it lists no language"), std::string::npos) << all;
}

// Prefixes of every length that is a multiple of 61 below the full size must each decode as
// damaged without crashing.
TEST(DamagedPrograms, CutAnywhereNeverCrashDecoding) {
  const tlv::Bytes program = SmallProgram();
  for (std::size_t length = 0; length < program.size(); length += 61) {
    tlv::Bytes cut(program.begin(), program.begin() + static_cast<std::ptrdiff_t>(length));
    const auto decoded = tlvbuild::DecodeSetupProgram(cut);
    EXPECT_TRUE(decoded.damaged()) << length;
  }
}

// Overwrites "aa." with '.', '.', 0, so the entry is named "..". Its leftover "txt" bytes and the
// terminator are then read as the entry's depth.
TEST(Extract, NeverWritesOutsideItsFolder) {
  tlv::Bytes program = SmallProgram();
  // Rename docs\aa.txt to docs\.. in place (what follows the name then reads as its depth).
  const std::string name = "aa.txt";
  const auto at = std::search(program.begin(), program.end(), name.begin(), name.end());
  ASSERT_NE(at, program.end());
  at[0] = '.';
  at[1] = '.';
  at[2] = 0;
  tlv::UpdateChecksum(program);
  tlvtest::ScratchFolder out;
  const auto decoded = tlvbuild::DecodeSetupProgram(program);
  const auto summary = tlvbuild::ExtractFiles(program, decoded, out.Path("x"));
  // The setup program stops at that entry as damage; so does the decoding, and nothing of it is placed.
  std::string problems;
  for (const auto& problem : decoded.problems) problems += problem.problem + "\n";
  EXPECT_NE(problems.find("\"..\" lies"), std::string::npos) << problems;
  EXPECT_NE(problems.find("the setup program stops here"), std::string::npos) << problems;
  EXPECT_TRUE(summary.problems.empty());
  // Only readme.txt is written; the entry named ".." and everything after it are not placed.
  EXPECT_EQ(summary.files, 1u);
  std::vector<std::string> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(out.path())) {
    if (entry.is_regular_file()) written.push_back(std::filesystem::relative(entry.path(), out.path()).generic_u8string());
  }
  EXPECT_EQ(written, std::vector<std::string>{"x/InstallPath/readme.txt"});
}

// Variable and folder tokens lose their % and <> marks, and backslashes become '/'. The ".."
// segment is dropped without removing Tools, as is a leading \\.
TEST(Extract, DestinationsBecomeFolderNames) {
  EXPECT_EQ(tlvbuild::DestinationFolderName("%InstallPath%\\bin"), "InstallPath/bin");
  EXPECT_EQ(tlvbuild::DestinationFolderName("<ProgramFiles>\\Demo"), "ProgramFiles/Demo");
  EXPECT_EQ(tlvbuild::DestinationFolderName("C:\\Tools\\..\\x"), "C/Tools/x");
  EXPECT_EQ(tlvbuild::DestinationFolderName("\\\\server\\share"), "server/share");
}

}  // namespace
