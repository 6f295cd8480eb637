// Every overwrite rule against real files: the existing file's time and version resource as the
// system reports them, the packaged time and version from the file table. One setup program installs
// a group per case, each into a folder of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host_files.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

const int64_t kExistingSeconds = 1100000000;  // 2004-11-09, seconds since the Unix epoch
const uint32_t kExistingVersion[2] = {0x00020000, 5};  // 2.0.0.5

struct OverwriteCase {
  tlv::OverwriteRule rule;
  tlv::ComparisonBasis basis;
  char version;                  // packaged version against the existing one: '<', '=', '>'; '-' the
                                 // existing file has no version resource
  const char* older_same_newer;  // packaged time against the existing: 'R' replaced, '-' kept
};

using Rule = tlv::OverwriteRule;
using Basis = tlv::ComparisonBasis;
const OverwriteCase kCases[] = {
    {Rule::Always, Basis::FileTime, '-', "RRR"},        {Rule::Always, Basis::Version, '>', "RRR"},
    {Rule::Never, Basis::FileTime, '-', "---"},         {Rule::Never, Basis::Version, '<', "---"},
    {Rule::IfNewer, Basis::FileTime, '-', "--R"},       {Rule::IfNewer, Basis::FileTime, '<', "--R"},
    {Rule::IfNewer, Basis::Version, '-', "RRR"},        {Rule::IfNewer, Basis::Version, '<', "---"},
    {Rule::IfNewer, Basis::Version, '=', "---"},        {Rule::IfNewer, Basis::Version, '>', "RRR"},
    {Rule::IfNewer, Basis::FileTimeAndVersion, '-', "--R"},
    {Rule::IfNewer, Basis::FileTimeAndVersion, '=', "---"},
    {Rule::IfNewer, Basis::FileTimeAndVersion, '>', "--R"},
    {Rule::IfSameOrNewer, Basis::FileTime, '-', "-RR"}, {Rule::IfSameOrNewer, Basis::Version, '<', "---"},
    {Rule::IfSameOrNewer, Basis::Version, '=', "RRR"},
    {Rule::IfSameOrNewer, Basis::FileTimeAndVersion, '<', "---"},
    {Rule::IfSameOrNewer, Basis::FileTimeAndVersion, '=', "-RR"},
    {Rule::IfOlder, Basis::FileTime, '>', "R--"},       {Rule::IfOlder, Basis::Version, '-', "RRR"},
    {Rule::IfOlder, Basis::Version, '<', "RRR"},        {Rule::IfOlder, Basis::Version, '=', "---"},
    {Rule::IfOlder, Basis::FileTimeAndVersion, '-', "R--"},
    {Rule::IfOlder, Basis::FileTimeAndVersion, '<', "R--"},
    {Rule::IfOlder, Basis::FileTimeAndVersion, '>', "---"},
};

// A program file with a version resource: the test library, its file version set to `version`.
tlv::Bytes ProgramWithVersion(const uint32_t version[2]) {
  tlv::Bytes program = ReadHostFile(TLV_COMPONENT_PATH);
  const uint8_t signature[] = {0xBD, 0x04, 0xEF, 0xFE};
  // The last match: the code that reads versions holds the signature too, the resources come last.
  auto found = std::find_end(program.begin(), program.end(), std::begin(signature), std::end(signature));
  EXPECT_NE(found, program.end()) << "the library has no version resource";
  size_t at = (size_t)(found - program.begin()) + 8;
  for (int half = 0; half < 2; ++half) {
    for (int i = 0; i < 4; ++i) program[at + 4 * half + i] = (uint8_t)(version[half] >> (8 * i));
  }
  return program;
}

std::string CaseName(size_t index, int time) { return "case" + std::to_string(index) + "t" + std::to_string(time); }

TEST(OverwriteRules, ReplaceExistingFilesByTimeAndVersion) {
  WineSession session;
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Rules", "Rules 1.0");
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  const tlv::Bytes versioned = ProgramWithVersion(kExistingVersion);
  const tlv::Bytes unversioned = {'o', 'l', 'd'};
  const tlv::Bytes packaged = {'n', 'e', 'w'};

  for (size_t index = 0; index < std::size(kCases); ++index) {
    const OverwriteCase& c = kCases[index];
    for (int time = -1; time <= 1; ++time) {
      std::string folder = "C:\\Rules\\" + CaseName(index, time);
      std::string existing = session.ToHostPath("C:\\") + "/Rules/" + CaseName(index, time) + "/f.bin";
      WriteHostFile(existing, c.version == '-' ? unversioned : versioned);
      struct timespec times[2] = {{kExistingSeconds, 0}, {kExistingSeconds, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, existing.c_str(), times, 0), 0);

      tlv::FileTableEntry entry = tlv::MakeFileEntry("f.bin", 0, packaged, tlv::StoreMode::Raw);
      entry.lastWriteTime = ToFileTime(kExistingSeconds + 3600 * time);
      entry.versionMs = kExistingVersion[0];
      entry.versionLs = kExistingVersion[1];
      if (c.version == '<') entry.versionLs -= 1;  // only the low half differs
      if (c.version == '>') entry.versionMs += 0x10000, entry.versionLs = 0;  // the high half wins
      tlv::FileGroup group;
      group.overwriteRule = c.rule;
      group.comparisonBasis = c.basis;
      group.destination = folder;
      group.entries.push_back(entry);
      contents.fileGroups.push_back(group);
    }
  }
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
  ASSERT_TRUE(setup.ok()) << setup.error;
  WriteHostFile(session.DriveC() + "/setup.exe", setup.bytes);
  WatchResult result = session.Run("C:\\setup.exe", {"s"});
  ASSERT_TRUE(result.boxes.empty()) << result;

  for (size_t index = 0; index < std::size(kCases); ++index) {
    const OverwriteCase& c = kCases[index];
    for (int time = -1; time <= 1; ++time) {
      std::string path = session.ToHostPath("C:\\") + "/Rules/" + CaseName(index, time) + "/f.bin";
      bool replaced = ReadHostFile(path) == packaged;
      EXPECT_EQ(replaced, c.older_same_newer[time + 1] == 'R')
          << "rule " << (int)c.rule << ", basis " << (int)c.basis << ", version " << c.version
          << ", packaged time " << time;
    }
  }
}

}  // namespace
}  // namespace tlv_e2e
