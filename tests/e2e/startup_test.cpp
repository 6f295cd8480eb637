// The stub as a user meets it: setup programs made by the package writer, run under Wine, with every
// message box recorded by the watcher. Start-up, the run-mode decision and the package checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "setup_fixtures.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

const char kLogBanner[] = "=== Tolvane log file ===";
const char kDamaged[] = "The setup file is damaged!";
const char kNoPackage[] = "The setup file holds no install package.";
const char kSettingsOutside[] = "The install package is damaged: its settings lie outside the setup file.";
const char kRecordPastEnd[] =
    "The install package is damaged: a settings record runs past the end of the settings.";
const char kNoTerminator[] = "The install package is damaged: its settings end before their last record.";
const char kFolder[] = "C:\\Downloads";

tlv::SetupProgramResult MakeSetup(tlv::Terminator terminator = tlv::Terminator::Write) {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0");
  settings.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
  settings.AddRawRecord(3, {'h', 'i', 0});
  contents.settingsStream = settings.Finish(terminator).bytes;
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  group.entries.push_back(tlv::MakeFileEntry("readme.txt", 0, tlv::Bytes(5000, 'r')));
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result;
}

// The one box a refused program shows: the fixed start-up caption, the error icon's OK button; then
// the exit code of a damaged setup program.
void ExpectOnlyBox(const WatchResult& result, const std::string& text, const std::string& what) {
  ASSERT_EQ(result.boxes.size(), 1u) << what << "\n" << result;
  EXPECT_EQ(result.boxes[0].caption, "Tolvane") << what;
  EXPECT_EQ(result.boxes[0].text, text) << what;
  EXPECT_EQ(result.boxes[0].buttons, std::vector<int>{1}) << what;
  EXPECT_EQ(result.exit_code, kExitSetupDamaged) << what << "\n" << result;
}

void ExpectQuietRun(const WatchResult& result, const std::string& what) {
  EXPECT_TRUE(result.boxes.empty()) << what << "\n" << result;
  EXPECT_EQ(result.exit_code, 0u) << what << "\n" << result;
  EXPECT_FALSE(result.timed_out) << what;
}

// Where the program file keeps its packed constants: the file data of its ".rdata" section.
uint32_t U32At(const tlv::Bytes& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}

uint32_t PackedConstantsOffset(const tlv::Bytes& program) {
  const uint32_t pe = U32At(program, 0x3C);
  const uint32_t sections = program[pe + 6] | program[pe + 7] << 8;
  const uint32_t table = pe + 24 + (program[pe + 20] | program[pe + 21] << 8);
  for (uint32_t i = 0; i < sections; ++i) {
    const uint32_t header = table + 40 * i;
    if (std::string(reinterpret_cast<const char*>(&program[header]), 6) == ".rdata") {
      return U32At(program, header + 20);
    }
  }
  ADD_FAILURE() << "the stub has no .rdata section";
  return 0;
}

class StartupTest : public testing::Test {
 protected:
  std::string Place(const tlv::Bytes& program, const std::string& name) {
    WriteHostFile(session_.ToHostPath(std::string(kFolder) + "\\" + name), program);
    return std::string(kFolder) + "\\" + name;
  }
  WineSession session_;
};

TEST_F(StartupTest, AGoodPackageLoadsQuietlyWhateverTheCommandLine) {
  std::string setup = Place(MakeSetup().bytes, "setup.exe");
  const std::vector<std::vector<std::string>> silent = {{"s"}, {"silent"}, {"/S"}, {"/silent"}, {"/VERYSILENT"}};
  for (const auto& arguments : silent) ExpectQuietRun(session_.Run(setup, arguments), arguments[0]);

  // Any other command line opens the wizard, nothing before it. The package enables no page, so the
  // frame is its one window, and the watcher's Next ends it before anything is installed: the run
  // reports that it did not install, as a cancelled one does.
  const std::vector<std::vector<std::string>> windowed = {
      {}, {"a.log"},  // a short .log is no log path
      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"},
  };
  for (const auto& arguments : windowed) {
    std::string what = "arguments:";
    for (const std::string& a : arguments) what += " " + a;
    WatchResult result = session_.Run(setup, arguments);
    ASSERT_EQ(result.boxes.size(), 1u) << what << "\n" << result;
    EXPECT_EQ(result.boxes[0].buttons, (std::vector<int>{1011, 1012})) << what;
    EXPECT_EQ(result.exit_code, kExitCancelled) << what << "\n" << result;
  }
}

TEST_F(StartupTest, EveryDamagedPackageShowsItsMessageAndEndsWithTheDamagedCode) {
  const tlv::SetupProgramResult good = MakeSetup();
  const uint32_t package = good.layout.packageOffset;
  struct Case {
    const char* what;
    std::function<tlv::Bytes()> make;
    const char* message;
  } cases[] = {
      {"a flipped byte", [&] { tlv::Bytes p = good.bytes; p[package + 20] ^= 1; return p; }, kDamaged},
      // The program's own constants are packed and unpacked before anything else runs, the whole-file
      // check included: a damaged stream must still end in the message, not in a crash.
      {"a flipped byte in the program's packed constants",
       [&] { tlv::Bytes p = good.bytes; p[PackedConstantsOffset(p) + 300] ^= 0x10; return p; }, kDamaged},
      {"the bare stub", [&] { return ReadHostFile(TLV_STUB_PATH); }, kNoPackage},
      {"settings offset past the end",
       [&] { tlv::Bytes p = good.bytes; tlv::PatchU32(p, package + 4, 0x00FFFFFF); return p; }, kSettingsOutside},
      {"no terminator", [] { return MakeSetup(tlv::Terminator::Omit).bytes; }, kNoTerminator},
      {"record runs past the end",
       [&] {
         tlv::SetupProgramContents c;
         c.stub = ReadHostFile(TLV_STUB_PATH);
         tlv::SettingsStream s;
         s.AddRawRecord(4, {'x'});
         c.settingsStream = s.Finish().bytes;
         tlv::PatchU32(c.settingsStream, 4, 1000);
         return tlv::WriteSetupProgram(c).bytes;
       },
       kRecordPastEnd},
  };
  for (const Case& c : cases) {
    tlv::Bytes program = c.make();
    if (c.message != kDamaged && c.message != kNoPackage) tlv::UpdateChecksum(program);
    std::string setup = Place(program, "setup.exe");
    ExpectOnlyBox(session_.Run(setup, {"s"}), c.message, c.what);
  }
}

// A program beside a log that begins with the banner is an uninstaller, whatever its name: it does not
// look at its package at all (here it has none, which an installer would report).
TEST_F(StartupTest, AProgramBesideAnInstallLogRunsAsTheUninstaller) {
  const tlv::Bytes stub = ReadHostFile(TLV_STUB_PATH);
  std::string program = Place(stub, "Remove Demo.exe");
  ExpectOnlyBox(session_.Run(program), kNoPackage, "no log yet");

  std::string log = session_.ToHostPath(std::string(kFolder) + "\\Remove Demo.log");
  WriteHostText(log, std::string(kLogBanner) + "\nDemo 1.0\nDemo\n0,0,0,0,0,Tahoma,0,Tahoma,0\n");
  ExpectQuietRun(session_.Run(program), "banner log beside it");
  ExpectQuietRun(session_.Run(program, {"s"}), "the first argument is not tested for silence");

  WriteHostText(log, "=== tolvane LOG file ===\nDemo\n");  // the test ignores letter case
  ExpectQuietRun(session_.Run(program), "banner in other letter case");

  WriteHostText(log, "Some other text file\n");
  ExpectOnlyBox(session_.Run(program), kNoPackage, "a log without the banner");

  // A log named on the command line (eight characters or more) counts instead of the one beside it.
  WriteHostText(session_.ToHostPath("C:\\Logs\\product.log"), std::string(kLogBanner) + "\n");
  ExpectQuietRun(session_.Run(program, {"C:\\Logs\\product.log"}), "log named on the command line");
}

// Windows 95 lacks the access-check functions: start-up must not ask for them there.
TEST(StartupOnOldWindows, Windows95StartsAndReadsThePackage) {
  WineSession session("win95");
  WriteHostFile(session.ToHostPath("C:\\setup.exe"), ReadHostFile(TLV_STUB_PATH));
  ExpectOnlyBox(session.Run("C:\\setup.exe"), kNoPackage, "bare stub on Windows 95");
  tlv::Bytes damaged = MakeSetup().bytes;
  damaged[damaged.size() - 1] ^= 0x80;
  WriteHostFile(session.ToHostPath("C:\\damaged.exe"), damaged);
  ExpectOnlyBox(session.Run("C:\\damaged.exe", {"s"}), kDamaged, "damaged on Windows 95");
}

}  // namespace
}  // namespace tlv_e2e
