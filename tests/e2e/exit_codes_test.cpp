// What a deployment tool sees of an installation: the exit code of each way a run can end, from the enum
// the setup program itself uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "prefix_files.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

const char kSetup[] = "C:\\Downloads\\setup.exe";

tlv::Bytes MakeSetup(std::uint8_t install_flags, const std::function<void(tlv::SettingsStream&)>& more = {},
                     const std::string& file_name = "readme.txt") {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", install_flags);
  settings.AddVariable("%InstallPath%", "C:\\Demo");
  if (more) more(settings);
  contents.settingsStream = settings.Finish().bytes;
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  group.entries.push_back(FileEntry(file_name, 0, "hello", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

// A name the file table cannot legitimately hold, put in after writing (the writer refuses it), with the
// checksum mended: the worker stops at it and rolls back what it made.
tlv::Bytes FailingSetup() {
  tlv::Bytes program = MakeSetup(0, {}, "PLACEHOLDER");
  const std::string from = "PLACEHOLDER", to = "..\\evil.txt";
  auto at = std::search(program.begin(), program.end(), from.begin(), from.end());
  EXPECT_NE(at, program.end());
  if (at != program.end()) std::copy(to.begin(), to.end(), at);
  EXPECT_TRUE(tlv::UpdateChecksum(program));
  return program;
}

struct ExitCase {
  const char* what;
  std::function<tlv::Bytes()> make;
  std::vector<std::string> arguments;
  std::vector<int> answers;
  std::uint32_t code;
};

TEST(ExitCodes, EachWayARunEndsHasItsCode) {
  tlv::Requirements impossible;
  impossible.minWindows = "XP";
  const std::vector<ExitCase> cases = {
      {"silent success", [] { return MakeSetup(0); }, {"s"}, {}, kExitSuccess},
      // The restart question is answered No: installed, but complete only after a restart.
      {"success that needs a restart", [] { return MakeSetup(kRestartAfterInstallFlag); }, {"s"}, {kNoButton},
       kExitRestartNeeded},
      {"requirements not met",
       [&] { return MakeSetup(0, [&](tlv::SettingsStream& s) { s.AddRequirements(impossible); }); }, {"s"}, {},
       kExitRequirementsNotMet},
      {"failed and rolled back", FailingSetup, {"s"}, {}, kExitInstallFailed},
      {"damaged",
       [] {
         tlv::Bytes p = MakeSetup(0);
         p[(p[kPackageOffsetField] | p[kPackageOffsetField + 1] << 8) + 20] ^= 1;  // in the file table
         return p;
       },
       {"s"}, {}, kExitSetupDamaged},
      // The wizard's frame: Cancel, then Yes to the question whether to quit.
      {"cancelled in the wizard", [] { return MakeSetup(0); }, {}, {1012, kYesButton}, kExitCancelled},
  };
  WineSession session("win98");
  for (const ExitCase& c : cases) {
    WriteHostFile(session.ToHostPath(kSetup), c.make());
    const WatchResult result = session.Run(kSetup, c.arguments, c.answers);
    EXPECT_FALSE(result.timed_out) << c.what;
    EXPECT_EQ(result.exit_code, c.code) << c.what << "\n" << result;
  }
}

// The switches of deployment tools: /S asks nothing (the restart question takes No, so no restart), /D=
// puts the product into the folder as typed, blanks and letter case included; a switch the program does
// not know and /? install nothing.
TEST(Switches, FullySilentRunsAskNothingAndTakeTheFolderAsTyped) {
  WineSession session("winxp");
  WriteHostFile(session.ToHostPath(kSetup), MakeSetup(kRestartAfterInstallFlag));
  WatchResult result = session.Run(kSetup, {"/S", "/D=C:\\My Programs\\Demo Two"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitRestartNeeded) << result;
  EXPECT_TRUE(std::filesystem::exists(session.DriveC() + "/My Programs/Demo Two/readme.txt"));
  EXPECT_FALSE(std::filesystem::exists(session.DriveC() + "/Demo"));

  struct Case {
    std::vector<std::string> arguments;
    std::uint32_t code;
  } refused[] = {{{"/X"}, kExitBadCommandLine},
                 {{"/D=Demo"}, kExitBadCommandLine},
                 {{"/?"}, kExitSuccess}};
  for (const Case& c : refused) {
    result = session.Run(kSetup, c.arguments);
    ASSERT_EQ(result.boxes.size(), 1u) << c.arguments[0] << "\n" << result;
    EXPECT_NE(result.boxes[0].text.find("/VERYSILENT"), std::string::npos) << c.arguments[0];
    EXPECT_EQ(result.exit_code, c.code) << c.arguments[0];
    EXPECT_FALSE(std::filesystem::exists(session.DriveC() + "/Demo")) << c.arguments[0];
  }
}

// /LOG= keeps a plain-text account for support, appended run after run with Windows line ends: the
// command line, what was installed, each message with the answer it got when nobody was asked, and the
// exit code. A log that cannot be written is a bad command line, and nothing is installed.
TEST(Switches, TheLogSwitchKeepsAnAccountOfEachRun) {
  WineSession session("winxp");
  const std::string log_folder = "C:\\Support Logs";
  std::filesystem::create_directories(session.DriveC() + "/Support Logs");
  const std::string log = log_folder + "\\Setup.log";
  WriteHostFile(session.ToHostPath(kSetup), MakeSetup(kRestartAfterInstallFlag));
  WatchResult result = session.Run(kSetup, {"/S", "/LOG=" + log});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitRestartNeeded) << result;
  WriteHostFile(session.ToHostPath("C:\\Downloads\\broken.exe"), FailingSetup());
  result = session.Run("C:\\Downloads\\broken.exe", {"/LOG=" + log, "/S"});
  EXPECT_EQ(result.exit_code, kExitInstallFailed) << result;

  const std::string text = ReadText(session.ToHostPath(log));
  const std::string expected[] = {
      "setup.exe /S \"/LOG=C:\\Support Logs\\Setup.log\"\r\n",  // the command line as typed
      "b,C:\\Demo\\readme.txt\r\n",                                // what was installed, as the install log has it
      "\r\n-> No\r\n",                                              // the restart question, answered No
      "Exit code 3010\r\n",
      "broken.exe \"/LOG=C:\\Support Logs\\Setup.log\" /S\r\n",  // the second run, appended
      "The setup file is damaged",                              // its error
      "\r\n-> OK\r\n",
      "Exit code 1603\r\n"};
  std::size_t at = 0;
  for (const std::string& part : expected) {
    const std::size_t found = text.find(part, at);
    EXPECT_NE(found, std::string::npos) << "missing or out of order: " << part << "\n--- log:\n" << text;
    if (found != std::string::npos) at = found + part.size();
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "a bare line feed at " << i;
    }
  }

  result = session.Run(kSetup, {"/S", "/LOG=C:\\No Such Folder\\Setup.log", "/D=C:\\Elsewhere"});
  EXPECT_EQ(result.exit_code, kExitBadCommandLine) << result;
  EXPECT_FALSE(std::filesystem::exists(session.DriveC() + "/Elsewhere"));
}

}  // namespace
}  // namespace tlv_e2e
