// Removing an installed product: the uninstaller beside its log confirms and hands over to a copy of
// itself in the temporary folder, the copy undoes the log, and a script deletes the copy and itself.
// Silently (`s`, `/S`, `/SILENT`, `/VERYSILENT`) nothing is asked or shown and the exit code tells the
// outcome. A damaged log does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "prefix_snapshot.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const char kCaption[] = "Demo Uninstall";
const char kConfirmation[] = "Are you sure you want to completely remove Demo 1.0?";
const char kRemoved[] = "Demo 1.0 have been succesfully removed from your computer.";

// Waits up to ten seconds for the condition: the script deletes the copy only once it has ended.
bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

std::string TempFolder(const WineSession& session) { return session.UserProfile() + "\\Temp"; }

bool ScriptAndCopyAreGone(const WineSession& session) {
  return TemporaryLeftovers(session).empty() && !fs::exists(session.ToHostPath(TempFolder(session)) + "/delself.bat");
}

// The command lines (as Wine shows them: the arguments split, their quotes gone) of the running Windows
// programs of this session's prefix.
std::vector<std::vector<std::string>> RunningPrograms(const WineSession& session) {
  std::vector<std::vector<std::string>> programs;
  const std::string marker = "WINEPREFIX=" + session.prefix();
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
    std::ifstream environment(entry.path() / "environ", std::ios::binary);
    std::string variable;
    bool ours = false;
    while (std::getline(environment, variable, '\0')) ours = ours || variable == marker;
    if (!ours) continue;
    std::ifstream command(entry.path() / "cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(command, argument, '\0');) arguments.push_back(argument);
    while (!arguments.empty() && arguments.back().empty()) arguments.pop_back();
    if (!arguments.empty()) programs.push_back(arguments);
  }
  return programs;
}

// Demo 1.0 with an uninstaller into `folder`: one file.
tlv::SetupProgramContents SmallProduct(const std::string& folder) {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", folder);
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup main;
  main.destination = "%InstallPath%";
  main.entries.push_back(FileEntry("readme.txt", 0, "read me", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(main);
  return contents;
}

// Writes the setup program to C:\Downloads; "" or what went wrong.
std::string WriteSetup(WineSession& session, const tlv::SetupProgramContents& contents) {
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
  if (setup.ok()) WriteHostFile(session.ToHostPath("C:\\") + "/Downloads/setup.exe", setup.bytes);
  return setup.error;
}

// Installs C:\Downloads\setup.exe silently; "" or what went wrong.
std::string Install(WineSession& session) {
  WatchResult result = session.Run("C:\\Downloads\\setup.exe", {"s"});
  std::ostringstream text;
  if (!result.boxes.empty() || result.exit_code != kExitSuccess) text << "the install failed: " << result;
  return text.str();
}

struct Release {
  const char* windows;
  const char* silent_switch;  // each spelling once
};

class SilentRemoval : public testing::TestWithParam<Release> {};

// Everything the realistic product made goes, except its shared files: nobody was asked whether their
// last user may let them go, so they stay, with their folders.
TEST_P(SilentRemoval, LeavesTheMachineAsBeforeTheInstallButTheUnusedSharedFiles) {
  WineSession session(GetParam().windows);
  const std::string profile = session.UserProfile();
  const std::string quick_launch = profile + "\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch";
  fs::create_directories(session.ToHostPath(profile) + "/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch");
  WriteHostText(session.ToHostPath("C:\\") + "/Shared/common.ini", "[Plugins]\r\nList=base\r\n");
  // Windows always has the key of the shared counts; the uninstall removes the values, not the key.
  ASSERT_EQ(session.RunUnwatched("reg", {"add", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", "/f"}), 0);
  MakeStandardFoldersExist(session);
  tlv::SettingsStream settings = RealisticSettings();
  // A real program at uninstall time, which says where it ran.
  settings.AddProgramToRun(session.ToWindowsPath(TLV_WINDOWS_BIN_DIR "/launch_helper.exe") +
                           ",C:\\ran.txt 0,C:\\Shared,-1,1,1,0");
  // Entries added to an INI file that existed are not logged, so nothing can take them back.
  const std::set<std::string> unlogged = {"Shared/common.ini", "ran.txt"};
  ASSERT_EQ(WriteSetup(session, RealisticContents(settings)), "");
  PrefixSnapshot before = TakeSnapshot(session, unlogged);
  ASSERT_EQ(Install(session), "");
  ASSERT_TRUE(fs::exists(session.ToHostPath("C:\\Demo\\uninst.exe")));

  WatchResult result = session.Run("C:\\Demo\\uninst.exe", {GetParam().silent_switch});

  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitSuccess) << result;
  EXPECT_TRUE(WaitFor([&] { return ScriptAndCopyAreGone(session); })) << TemporaryLeftovers(session).size();
  EXPECT_NE(ReadText(session.ToHostPath("C:\\ran.txt")).find("\nC:\\Shared\n"), std::string::npos);
  for (const std::string& kept : {std::string("C:\\Demo\\shared\\common.dll"), quick_launch + "\\Demo.lnk"}) {
    EXPECT_TRUE(fs::is_regular_file(session.ToHostPath(kept))) << kept;
    fs::remove(session.ToHostPath(kept));
  }
  EXPECT_TRUE(fs::remove(session.ToHostPath("C:\\Demo\\shared")));
  EXPECT_TRUE(fs::remove(session.ToHostPath("C:\\Demo"))) << "nothing else is left in it";
  PrefixSnapshot after = TakeSnapshot(session, unlogged);
  EXPECT_EQ(Difference(before.files, after.files), "");
  EXPECT_EQ(Difference(before.registry, after.registry), "");
}

INSTANTIATE_TEST_SUITE_P(Releases, SilentRemoval,
                         testing::Values(Release{"win98", "s"}, Release{"winxp", "/SILENT"},
                                         Release{"win10", "/VERYSILENT"}),
                         [](const testing::TestParamInfo<Release>& info) { return std::string(info.param.windows); });

// The uninstaller the user starts asks, starts its copy and ends; the copy gets the log's path as one
// argument although it has blanks, undoes the log and starts the script, which deletes the copy once
// it has ended, then itself.
TEST(Uninstall, HandsOverToATemporaryCopyThatAScriptDeletes) {
  WineSession session("win10");
  const std::string folder = "C:\\Program Files\\Demo Tool";
  ASSERT_EQ(WriteSetup(session, SmallProduct(folder)), "");
  ASSERT_EQ(Install(session), "");
  const std::vector<std::uint8_t> uninstaller = ReadHostFile(session.ToHostPath(folder + "\\uninst.exe"));
  fs::create_directories(session.ToHostPath("C:\\") + "/handshake");
  session.SetHandshakeFolder("C:\\handshake");
  const std::string handshake = session.ToHostPath("C:\\") + "/handshake/box-";
  std::vector<std::string> copies;
  std::vector<std::uint8_t> copy_bytes;
  std::vector<std::vector<std::string>> programs;
  std::string script;
  bool uninstaller_gone = false;
  std::thread observer([&] {
    for (int box = 1; box <= 2; ++box) {
      if (!WaitFor([&] { return fs::exists(handshake + std::to_string(box)); })) return;
      // While the copy shows its message: the uninstaller has ended (its file could be deleted).
      if (box == 2) {
        copies = TemporaryLeftovers(session);
        if (copies.size() == 1) copy_bytes = ReadHostFile(session.ToHostPath(TempFolder(session) + "\\" + copies[0]));
        programs = RunningPrograms(session);
        script = ReadText(session.ToHostPath(TempFolder(session)) + "/delself.bat");
        uninstaller_gone = !fs::exists(session.ToHostPath(folder + "\\uninst.exe"));
      }
      fs::remove(handshake + std::to_string(box));
    }
  });
  WatchResult result = session.Run(folder + "\\uninst.exe", {}, {kYesButton, kOkButton});
  observer.join();

  ASSERT_EQ(result.boxes.size(), 2u) << result;
  EXPECT_EQ(result.boxes[0], (WatchedBox{kCaption, kConfirmation, {kYesButton, kNoButton}, kYesButton}));
  EXPECT_EQ(result.boxes[1], (WatchedBox{kCaption, kRemoved, {kOkButton}, kOkButton}));
  EXPECT_EQ(result.exit_code, kExitSuccess);
  EXPECT_TRUE(uninstaller_gone);
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = TempFolder(session) + "\\" + copies[0];
  EXPECT_EQ(copy_bytes, uninstaller);
  bool found = false;
  for (const std::vector<std::string>& program : programs) {
    if (program[0] != copy) continue;
    found = true;
    EXPECT_EQ(program, (std::vector<std::string>{copy, folder + "\\uninst.log"}));
  }
  EXPECT_TRUE(found) << "no running " << copy;
  const std::string script_path = TempFolder(session) + "\\delself.bat";
  EXPECT_EQ(script, "@echo off\r\n:try\r\ndel \"" + copy + "\"\r\nif exist \"" + copy + "\" goto try\r\ndel \"" +
                        script_path + "\"");
  EXPECT_TRUE(WaitFor([&] { return ScriptAndCopyAreGone(session); }));
  EXPECT_FALSE(fs::exists(session.ToHostPath(folder)));
}

// A file in use goes at the next restart; silent, nobody is asked and the exit code says so.
TEST(Uninstall, AFileInUseGoesAtTheNextRestart) {
  WineSession session("winxp");
  ASSERT_EQ(WriteSetup(session, SmallProduct("C:\\Demo")), "");
  ASSERT_EQ(Install(session), "");
  const std::string busy = session.ToHostPath("C:\\Demo") + "/readme.txt";
  std::thread holder([&] { session.RunUnwatched(TLV_WINDOWS_BIN_DIR "/hold_file.exe", {"C:\\Demo\\readme.txt"}); });
  WaitFor([&] { return fs::exists(busy + ".held"); });

  WatchResult result = session.Run("C:\\Demo\\uninst.exe", {"/S"});

  fs::remove(busy + ".held");
  holder.join();
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitRestartNeeded) << result;
  EXPECT_TRUE(fs::exists(busy));
  // The uninstaller waited for its copy, so its script deleted it.
  EXPECT_TRUE(WaitFor([&] { return ScriptAndCopyAreGone(session); }));
  EXPECT_FALSE(fs::exists(session.ToHostPath("C:\\Demo\\uninst.exe")));
  session.SimulateRestart();
  EXPECT_FALSE(fs::exists(busy));
}

// A batch file expands %NAME% in a path even between quotes: a script for "C:\A%HOMEPATH%" would delete
// C:\A\users\<user>\uninst.exe. With a percent sign in a path no script is written; the waiting
// uninstaller and the copy stay instead.
TEST(Uninstall, APercentSignInAPathWritesNoScript) {
  WineSession session("win10");
  const std::string folder = "C:\\A%HOMEPATH%";
  std::string victim = session.ToHostPath("C:\\") + "/A" + session.UserProfile().substr(2) + "/uninst.exe";
  std::replace(victim.begin(), victim.end(), '\\', '/');
  WriteHostText(victim, "someone else's");
  ASSERT_EQ(WriteSetup(session, SmallProduct(folder)), "");
  ASSERT_EQ(Install(session), "");

  WatchResult result = session.Run(folder + "\\uninst.exe", {"/S"});

  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, kExitSuccess) << result;
  EXPECT_FALSE(fs::exists(session.ToHostPath(folder) + "/readme.txt"));
  EXPECT_TRUE(fs::exists(session.ToHostPath(folder) + "/uninst.exe"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_FALSE(fs::exists(session.ToHostPath(TempFolder(session)) + "/delself.bat"));
  EXPECT_EQ(TemporaryLeftovers(session).size(), 1u);
}

// An uninstaller whose log is damaged removes nothing and says nothing; one whose log lists nothing asks,
// then does nothing and shows no end message.
TEST(Uninstall, ADamagedOrEmptyLogDoesNothing) {
  WineSession session("win10");
  const std::string header = "=== Tolvane log file ===\nDemo 1.0\nDemo\n0,0x0,0x0,0x0,0x0,A,0x0,B,0x0\n";
  const std::string victim = "b,C:\\Tool\\victim.txt\n";
  const WatchedBox confirmation{kCaption, kConfirmation, {kYesButton, kNoButton}, kYesButton};
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> arguments;
    std::vector<WatchedBox> boxes;
    std::uint32_t exit_code;
  } cases[] = {
      {"banner in other case", "=== TOLVANE LOG FILE ===\nDemo 1.0\nDemo\n0\n" + victim, {}, {}, kExitSetupDamaged},
      {"carriage returns", "=== Tolvane log file ===\r\nDemo 1.0\r\nDemo\r\n0\r\n" + victim, {}, {}, kExitSetupDamaged},
      {"three header lines", "=== Tolvane log file ===\nDemo 1.0\nDemo\n" + victim.substr(0, victim.size() - 1),
       {}, {}, kExitSetupDamaged},
      {"no line in the body", header, {}, {confirmation}, kExitSuccess},
      {"no line in the body, silent", header, {"/S"}, {}, kExitSetupDamaged},
  };
  const std::vector<std::uint8_t> stub = ContentsWithStub().stub;
  for (const Case& c : cases) {
    WriteHostFile(session.ToHostPath("C:\\") + "/Tool/uninst.exe", stub);
    WriteHostText(session.ToHostPath("C:\\Tool") + "/uninst.log", c.log);
    WriteHostText(session.ToHostPath("C:\\Tool") + "/victim.txt", "keep me");

    WatchResult result = session.Run("C:\\Tool\\uninst.exe", c.arguments, {kYesButton});

    EXPECT_EQ(result.boxes, c.boxes) << c.name << "\n" << result;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.name;
    EXPECT_TRUE(fs::exists(session.ToHostPath("C:\\Tool") + "/victim.txt")) << c.name;
    EXPECT_TRUE(fs::exists(session.ToHostPath("C:\\Tool") + "/uninst.log")) << c.name;
    EXPECT_TRUE(WaitFor([&] { return ScriptAndCopyAreGone(session); })) << c.name;
  }
}

}  // namespace
}  // namespace tlv_e2e
