// What a user of the builder gets: examples/full built with tlvbuild and installed silently. Every kind
// of item the project file can describe reaches the machine, and the final log lists it in order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host_files.h"
#include "prefix_files.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

// The example without its requirements (Windows 2000 with a database engine and administrator rights),
// which the test prefix does not meet.
std::string BuildFullExample(const fs::path& folder) {
  fs::copy(fs::path(TLV_EXAMPLES_DIR) / "full", folder, fs::copy_options::recursive);
  std::string project = ReadText((folder / "project.toml").string());
  size_t start = project.find("[requirements]");
  size_t end = project.find("[variables]");
  EXPECT_NE(start, std::string::npos);
  project.erase(start, end - start);
  WriteHostText((folder / "project.toml").string(), project);
  std::string setup = (folder / "setup.exe").string();
  std::string command = std::string(TLV_TLVBUILD_PATH) + " build '" + (folder / "project.toml").string() +
                        "' -o '" + setup + "' > /dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return setup;
}

TEST(BuilderExample, TheFullExampleInstallsEveryItem) {
  WineSession session;
  std::string setup = BuildFullExample(fs::path(session.prefix()) / "example");
  WatchResult result = session.Run(setup, {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, 0u) << result;

  const std::string app = "C:\\Program Files\\Demo Writer";
  const std::string group = session.UserProfile() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Demo Writer";
  const std::string entry = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DemoWriter";
  const std::vector<std::string> expected = {
      "=== Tolvane log file ===",
      "Demo Writer 2.5",
      "DemoWriter",
      "0,0x8CC8,0x2000000,0x1000000,0x1000000,MS Sans Serif,0x663300,MS Sans Serif,0x202020",
      "a," + app,
      "b," + app + "\\readme.txt",
      "a," + app + "\\templates",
      "b," + app + "\\templates\\letter.dmo",
      "b," + app + "\\templates\\report.dmo",
      "a," + app + "\\docs",
      "b," + app + "\\docs\\manual.txt",
      "b," + app + "\\docs\\notes.txt",
      "a,C:\\Program Files\\Common Files\\Demo Shared",
      "g,C:\\Program Files\\Common Files\\Demo Shared\\demo-shared.dll",
      "a," + app + "\\plugins",
      "b," + app + "\\plugins\\demo.dll",
      "b," + app + "\\remove-demo.exe",
      "b," + app + "\\remove-demo.log",
      "a," + group,
      "h," + group + "\\Read me.lnk",
      "h," + session.UserProfile() + "\\Desktop\\Demo Writer templates.lnk",
      "g," + group + "\\Shared files.lnk",
      "e,2,Software\\Demo Writer",
      "c,2,Software\\Demo Writer,InstallPath",
      "e,1,Software\\Demo Writer",
      "e,1,Software\\Demo Writer\\Settings",
      "c,1,Software\\Demo Writer\\Settings,Recent",
      "c,1,Software\\Demo Writer\\Settings,WindowState",
      "c,1,Software\\Demo Writer\\Settings,Launches",
      "c,1,Software\\Demo Writer\\Settings,Templates",
      // The Add/Remove Programs values beyond the name and the command, in the registry phase.
      "e,2," + entry,
      "c,2," + entry + ",DisplayIcon",
      "c,2," + entry + ",InstallLocation",
      "c,2," + entry + ",QuietUninstallString",
      "c,2," + entry + ",EstimatedSize",
      "c,2," + entry + ",NoModify",
      "c,2," + entry + ",NoRepair",
      "b,C:\\windows\\demo.ini",
      "e,0,.dmo,1",
      "e,0,DemoWriter.Document,1",
      "d,C:\\windows\\notepad.exe," + app + "\\licence.txt," + app + ",1,1,2",
      "f," + app + "\\plugins\\demo.dll,SetLanguage,en," + app + ",1,0",
      "e,2," + entry + ",1",
  };
  EXPECT_EQ(ReadLines(session.ToHostPath(app + "\\remove-demo.log")), expected);
  // The history entry is appended to an empty value; the profile writer may drop its leading blank.
  std::string ini = ReadText(session.ToHostPath("C:\\windows\\demo.ini"));
  EXPECT_EQ(ini.rfind("[Demo Writer]\r\nPath=" + app + "\r\nHistory=", 0), 0u) << ini;
  EXPECT_EQ(ini.substr(ini.size() - 5), "2.5\r\n") << ini;

  session.SimulateRestart();  // writes the registry files
  const std::string user = session.prefix() + "/user.reg";
  const std::string machine = session.prefix() + "/system.reg";
  const std::string settings = "Software\\Demo Writer\\Settings";
  EXPECT_EQ(FindRegistryData(machine, "Software\\Demo Writer", "InstallPath"), "\"C:\\\\Program Files\\\\Demo Writer\"");
  EXPECT_EQ(FindRegistryData(user, settings, "Recent"), "str(7):\"letter.dmo\\0report.dmo\\0\"");
  EXPECT_EQ(FindRegistryData(user, settings, "WindowState"), "hex:2c,00,00,00,01");
  EXPECT_EQ(FindRegistryData(user, settings, "Launches"), "dword:00000000");
  EXPECT_EQ(FindRegistryData(user, settings, "Templates"), "str(2):\"" + std::string("C:\\\\Program Files\\\\Demo Writer\\\\templates") + "\"");
  EXPECT_EQ(FindRegistryData(machine, "Software\\Classes\\.dmo", ""), "\"DemoWriter.Document\"");
}

}  // namespace
}  // namespace tlv_e2e
