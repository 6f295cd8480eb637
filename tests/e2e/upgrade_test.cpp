// Installing a new version over an earlier one: the final log keeps what only the earlier version made,
// so that removing the product leaves the machine as it was before the first version; a new version that
// fails leaves the earlier one and its log as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "host_files.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "prefix_snapshot.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

const char kLog[] = "C:\\Tool\\uninst.log";
const std::string kUndoLog = std::string(TLV_WINDOWS_BIN_DIR) + "/undo_log.exe";

// Version 1 has old.dll, a plugins folder, a Desktop shortcut and a registry key that version 2 drops;
// both have tool.exe (of equal size and time, so that a kept file looks the same), the Start-menu
// shortcut and the Version value. A failing version 2 stops at its first registry value, after its
// files and shortcuts.
std::vector<std::uint8_t> ToolSetup(int version, bool failing = false) {
  const std::string number = std::to_string(version) + ".0";
  tlv::SettingsStream settings = ProductSettings("Tool", "Tool " + number, tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Tool");
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  settings.AddLocalizedString(9, kErrorTable, kErrorCannotCreateKey, "Error creating a registry key '%s'.  \n%sContinue?");
  settings.AddShortcut("<Programs>\\Tool\\Tool.lnk,%InstallPath%\\tool.exe,,,,0,,0,0");
  settings.AddShortcut(version == 1 ? "<Desktop>\\Old Tool.lnk,%InstallPath%\\tool.exe,,,,0,,0,0"
                                    : "<Desktop>\\Tool.lnk,%InstallPath%\\tool.exe,,,,0,,0,0");
  if (failing) settings.AddRegistryValue("9,Software\\Nowhere,x,1,y");
  settings.AddRegistryValue("1,Software\\Tolvane Upgrade,Version," + std::string("1,") + number);
  if (version == 1) settings.AddRegistryValue("1,Software\\Tolvane Upgrade\\Old,Option,1,on");

  tlv::SetupProgramContents contents = ContentsWithStub();
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  tlv::FileTableEntry tool = FileEntry("tool.exe", 0, "tool version " + number, tlv::StoreMode::Raw);
  tool.lastWriteTime = ToFileTime(1000000000);
  group.entries.push_back(tool);
  if (version == 1) {
    group.entries.push_back(FileEntry("old.dll", 0, "only in version 1", tlv::StoreMode::Raw));
    group.entries.push_back(tlv::MakeFolderEntry("plugins", 0));
    group.entries.push_back(FileEntry("old.plg", 1, "a plug-in of version 1", tlv::StoreMode::Raw));
  } else {
    group.entries.push_back(FileEntry("new.dll", 0, "new in version 2", tlv::StoreMode::Raw));
  }
  contents.fileGroups.push_back(group);
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(setup.ok()) << setup.error;
  return setup.bytes;
}

class Upgrade : public testing::Test {
 protected:
  void SetUp() override {
    MakeStandardFoldersExist(session_);
    WriteHostFile(session_.ToHostPath("C:\\") + "/tool1.exe", ToolSetup(1));
    WriteHostFile(session_.ToHostPath("C:\\") + "/tool2.exe", ToolSetup(2));
    WriteHostFile(session_.ToHostPath("C:\\") + "/tool2-failing.exe", ToolSetup(2, true));
  }
  void Install(const std::string& setup) {
    WatchResult result = session_.Run(setup, {"s"});
    EXPECT_TRUE(result.boxes.empty()) << result;
    EXPECT_EQ(result.exit_code, 0u) << result;
  }

  WineSession session_;
};

TEST_F(Upgrade, RemovingTheNewVersionAlsoRemovesWhatOnlyTheEarlierOneMade) {
  PrefixSnapshot before = TakeSnapshot(session_);
  Install("C:\\tool1.exe");
  Install("C:\\tool2.exe");
  // Version 2 removes nothing of version 1 by itself; its log names both.
  EXPECT_TRUE(std::filesystem::exists(session_.ToHostPath("C:\\Tool\\old.dll")));
  const std::vector<std::string> log = ReadLines(session_.ToHostPath(kLog));
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[1], "Tool 2.0");
  const std::set<std::string> lines(log.begin(), log.end());
  EXPECT_EQ(lines.size(), log.size()) << "a line twice";
  for (const char* line : {"b,C:\\Tool\\old.dll", "b,C:\\Tool\\plugins\\old.plg", "b,C:\\Tool\\new.dll",
                           "c,1,Software\\Tolvane Upgrade\\Old,Option", "c,1,Software\\Tolvane Upgrade,Version"}) {
    EXPECT_EQ(lines.count(line), 1u) << line;
  }

  WatchResult removal = session_.Run(kUndoLog, {kLog});
  EXPECT_TRUE(removal.boxes.empty()) << removal;
  EXPECT_EQ(removal.exit_code, 0u) << removal;

  PrefixSnapshot after = TakeSnapshot(session_);
  EXPECT_EQ(Difference(before.files, after.files), "");
  EXPECT_EQ(Difference(before.registry, after.registry), "");
}

TEST_F(Upgrade, AFailedNewVersionLeavesTheEarlierOneAndItsLogAsTheyWere) {
  Install("C:\\tool1.exe");
  const std::string log = ReadText(session_.ToHostPath(kLog));
  // Version 2 writes the Start-menu shortcut again; it was there before, so a rollback keeps it as it
  // keeps any file it replaced.
  const std::string shortcut = "users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tool/Tool.lnk";
  PrefixSnapshot installed = TakeSnapshot(session_, {shortcut});

  WatchResult failed = session_.Run("C:\\tool2-failing.exe", {"s"}, {kNoButton});
  ASSERT_EQ(failed.boxes.size(), 1u) << failed;
  EXPECT_EQ(failed.boxes[0].text.rfind("Error creating a registry key", 0), 0u) << failed.boxes[0].text;
  EXPECT_NE(failed.exit_code, 0u) << failed;

  EXPECT_EQ(ReadText(session_.ToHostPath(kLog)), log);
  EXPECT_TRUE(std::filesystem::exists(session_.DriveC() + "/" + shortcut));
  PrefixSnapshot after = TakeSnapshot(session_, {shortcut});
  EXPECT_EQ(Difference(installed.files, after.files), "");
  EXPECT_EQ(Difference(installed.registry, after.registry), "");
}

}  // namespace
}  // namespace tlv_e2e
