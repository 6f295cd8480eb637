// A realistic product installed silently: files in nested folders, a shared group, shortcuts of the three
// kinds, registry values of every type, INI entries, a file association, uninstall-time programs and DLL
// calls, and the Add/Remove Programs entry. The final install log is checked line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host_files.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "shell_link_reader.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

// Both keys are written to the user hive and read back from user.reg.
const char kProductKey[] = "Software\\Tolvane Demo";
const char kSettingsKey[] = "Software\\Tolvane Demo\\Settings";

// The same installation on an old and a current release: shell links, the shell's notifications and the
// registry calls differ between them.
class RealisticProduct : public testing::TestWithParam<const char*> {};

TEST_P(RealisticProduct, InstallsEveryKindOfItemAndLogsItInOrder) {
  // The parameter is the Windows release the prefix is set to.
  WineSession session(GetParam());
  const std::string profile = session.UserProfile();
  const std::string programs = profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  const std::string quick_launch = profile + "\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch";
  // The Quick Launch folder is created before the run, so the quick-launch shortcut has a folder
  // to land in. Its log line starts with "g", as the shared DLL's does.
  fs::create_directories(session.ToHostPath(profile) + "/AppData/Roaming/Microsoft/Internet Explorer/Quick Launch");
  // A pre-existing INI file whose List value the installation extends rather than replaces.
  WriteHostText(session.ToHostPath("C:\\") + "/Shared/common.ini", "[Plugins]\r\nList=base\r\n");
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(RealisticContents(RealisticSettings()));
  ASSERT_TRUE(setup.ok()) << setup.error;
  WriteHostFile(session.ToHostPath("C:\\") + "/Downloads/setup.exe", setup.bytes);
  // Run with "s", as the other silent runs are, so the expected result is no boxes and exit code
  // 0.
  WatchResult result = session.Run("C:\\Downloads\\setup.exe", {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, 0u) << result;

  // The log begins with the header, product name, short name and a settings line. After that comes
  // one line per installed item in installation order: a prefix letter, then the path, key or
  // call. The folder C:\Demo is logged before the files inside it, and the uninstaller and the log
  // itself appear before the shortcuts and registry entries. The pre-existing common.ini is not
  // listed, while the new demo.ini is.
  const std::vector<std::string> expected = {
      "=== Tolvane log file ===",
      "Demo 1.0",
      "Demo",
      "0,0xC88C00,0x0,0x1000000,0x0,MS Sans Serif,0x0,MS Sans Serif,0x0",
      "a,C:\\Demo",
      "b,C:\\Demo\\demo.exe",
      "a,C:\\Demo\\docs",
      "b,C:\\Demo\\docs\\guide.txt",
      "a,C:\\Demo\\docs\\deep",
      "b,C:\\Demo\\docs\\deep\\deep.txt",
      "a,C:\\Demo\\shared",
      "g,C:\\Demo\\shared\\common.dll",
      "b,C:\\Demo\\uninst.exe",
      "b,C:\\Demo\\uninst.log",
      "a," + programs + "\\Demo Group",
      "h," + programs + "\\Demo Group\\Demo.lnk",
      "h," + profile + "\\Desktop\\Demo.lnk",
      "g," + quick_launch + "\\Demo.lnk",
      "e,1,Software\\Tolvane Demo",
      "c,1,Software\\Tolvane Demo,",
      "e,1,Software\\Tolvane Demo\\Settings",
      "c,1,Software\\Tolvane Demo\\Settings,Path",
      "c,1,Software\\Tolvane Demo\\Settings,Expand",
      "c,1,Software\\Tolvane Demo\\Settings,Blob",
      "c,1,Software\\Tolvane Demo\\Settings,Count",
      "c,1,Software\\Tolvane Demo\\Settings,List",
      "b,C:\\Demo\\demo.ini",
      "e,0,.tlvdemo,1",
      "e,0,TolvaneDemo.Document,1",
      "d,C:\\Demo\\demo.exe,/cleanup,C:\\Demo,1,1,0",
      "f,C:\\Demo\\shared\\common.dll,DllUnregisterServer,,,1,",
      "e,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo,1",
  };
  // The whole file is compared as a vector of lines, so any extra, missing or reordered line fails
  // the test.
  EXPECT_EQ(ReadLines(session.ToHostPath("C:\\Demo\\uninst.log")), expected);

  // Shortcuts, read back from the link files.
  struct LinkCase {
    std::string path, arguments, working_folder, icon_file;
    int icon_index;
    uint32_t show_command;
    uint16_t hot_key;
  } links[] = {
      {programs + "\\Demo Group\\Demo.lnk", "--start now", "C:\\Demo", "C:\\Demo\\demo.exe", 1, 3, 0x0644},
      {profile + "\\Desktop\\Demo.lnk", "", "C:\\Demo\\docs", "", 0, 1, 0},
      {quick_launch + "\\Demo.lnk", "", "C:\\Demo", "", 0, 7, 0},
  };
  for (const LinkCase& expected_link : links) {
    // ReadShellLink gives no value when the link file cannot be read, which stops this test before
    // any field is touched.
    std::optional<ShellLinkFields> link = ReadShellLink(session.ToHostPath(expected_link.path));
    ASSERT_TRUE(link) << expected_link.path;
    EXPECT_EQ(link->target, "C:\\Demo\\demo.exe") << expected_link.path;
    EXPECT_EQ(link->arguments, expected_link.arguments) << expected_link.path;
    EXPECT_EQ(link->working_folder, expected_link.working_folder) << expected_link.path;
    EXPECT_EQ(link->icon_file, expected_link.icon_file) << expected_link.path;
    EXPECT_EQ(link->icon_index, expected_link.icon_index) << expected_link.path;
    EXPECT_EQ(link->show_command, expected_link.show_command) << expected_link.path;
    EXPECT_EQ(link->hot_key, expected_link.hot_key) << expected_link.path;
  }

  // INI entries: a new file, and an existing one appended to.
  EXPECT_EQ(ReadText(session.ToHostPath("C:\\Demo\\demo.ini")), "[Options]\r\nColour=Blue\r\n");
  // The existing value "base" gains ";demo" and keeps its CRLF line endings.
  EXPECT_EQ(ReadText(session.ToHostPath("C:\\Shared\\common.ini")), "[Plugins]\r\nList=base;demo\r\n");

  session.SimulateRestart();  // writes the registry files
  const std::string user = session.prefix() + "/user.reg";
  const std::string machine = session.prefix() + "/system.reg";
  EXPECT_EQ(FindRegistryData(user, kProductKey, ""), "\"Demo product\"");
  // Registry files double each backslash, so C:\Demo appears as C:\\\\Demo in the C++ literal.
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "Path"), "\"C:\\\\Demo\"");
  // Registry files mark REG_EXPAND_SZ data as str(2) and REG_MULTI_SZ data as str(7), the
  // multi-string holding its NUL separators.
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "Expand"), "str(2):\"%SystemRoot%\\\\demo\"");
  // Binary data appear as hex bytes, a DWORD as eight hex digits.
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "Blob"), "hex:0a,1b,cd,70");
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "Count"), "dword:12345678");
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "List"), "str(7):\"one\\0two\\0\"");
  // The type-5 value must be absent, for which FindRegistryData returns an empty string.
  EXPECT_EQ(FindRegistryData(user, kSettingsKey, "Skipped"), "") << "type 5 is not written";
  const std::string classes = "Software\\Classes\\";
  // The file association goes to the machine hive under Software\Classes, unlike the product's own
  // keys.
  EXPECT_EQ(FindRegistryData(machine, classes + ".tlvdemo", ""), "\"TolvaneDemo.Document\"");
  EXPECT_EQ(FindRegistryData(machine, classes + ".tlvdemo", "Content Type"), "\"application/x-tlvdemo\"");
  EXPECT_EQ(FindRegistryData(machine, classes + "TolvaneDemo.Document", ""), "\"Demo document\"");
  EXPECT_EQ(FindRegistryData(machine, classes + "TolvaneDemo.Document", "InfoTip"), "str(2):\"Opens in Demo\"");
  // The open command quotes both the program path and %1, each quote escaped in the file.
  EXPECT_EQ(FindRegistryData(machine, classes + "TolvaneDemo.Document\\shell\\open\\command", ""),
            "\"\\\"C:\\\\Demo\\\\demo.exe\\\" \\\"%1\\\"\"");
  EXPECT_EQ(FindRegistryData(machine, classes + "TolvaneDemo.Document\\DefaultIcon", ""),
            "\"C:\\\\Demo\\\\demo.exe,2\"");
  // The Add/Remove Programs entry goes to the machine hive.
  const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
  EXPECT_EQ(FindRegistryData(machine, uninstall, "DisplayName"), "\"Demo 1.0\"");
  EXPECT_EQ(FindRegistryData(machine, uninstall, "UninstallString"), "\"\\\"C:\\\\Demo\\\\uninst.exe\\\"\"");
  const std::string shared_dlls = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
  // The shared DLL and the quick-launch shortcut both get a SharedDLLs count of 1, matching their
  // "g" log lines.
  EXPECT_EQ(FindRegistryData(machine, shared_dlls, "C:\\Demo\\shared\\common.dll"), "dword:00000001");
  EXPECT_EQ(FindRegistryData(machine, shared_dlls, quick_launch + "\\Demo.lnk"), "dword:00000001");
}

// The generator names each instance after its release, so the test runs twice, once as win98 and
// once as win10.
INSTANTIATE_TEST_SUITE_P(Releases, RealisticProduct, testing::Values("win98", "win10"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace tlv_e2e
