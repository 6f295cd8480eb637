// The Add/Remove Programs entry of a product built by tlvbuild: every value Windows shows comes back from
// the registry with its type and its variables expanded, and the install log removes the whole key, so
// the uninstaller takes the values with it. Without an uninstaller there is no entry at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "host_process.h"
#include "prefix_files.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const char kEntryKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DemoWriter";

// Builds the minimal example with `top` before its project file's text and `tables` after it, and installs
// it silently. Returns what went wrong, or "".
std::string BuildAndInstall(WineSession& session, const std::string& top, const std::string& tables) {
  const fs::path folder = fs::path(session.prefix()) / "project";
  fs::copy(fs::path(TLV_EXAMPLES_DIR) / "minimal", folder, fs::copy_options::recursive);
  const std::string project = (folder / "project.toml").string();
  WriteHostText(project, top + ReadText(project) + tables);
  const std::string setup = (folder / "setup.exe").string();
  const std::string out = (folder / "tool.out").string();
  if (RunHostTool({TLV_TLVBUILD_PATH, "build", project, "-o", setup, "-q"}, out) != 0) {
    return "tlvbuild failed: " + ReadText(out + ".err");
  }
  WatchResult result = session.Run(setup, {"s"});
  if (!result.boxes.empty() || result.exit_code != kExitSuccess) {
    std::ostringstream text;
    text << result;
    return "the install failed: " + text.str();
  }
  return "";
}

TEST(UninstallEntry, EveryValueComesBackAndTheWholeKeyIsLoggedForRemoval) {
  WineSession session("win10");
  const std::string failure =
      BuildAndInstall(session, "", "[branding]\nversion = \"2.5.1\"\ncompany = \"Demo Ltd\"\n"
                               "[uninstall_entry]\nurl = \"https://example.com/demo\"\n");
  ASSERT_EQ(failure, "");

  const std::string folder = "C:\\Program Files\\Demo Writer";
  std::uint64_t bytes = ReadHostFile(session.ToHostPath(folder + "\\uninstall.exe")).size();
  for (const auto& file : fs::recursive_directory_iterator(fs::path(TLV_EXAMPLES_DIR) / "minimal" / "files")) {
    if (file.is_regular_file()) bytes += file.file_size();
  }
  char size[32];
  std::snprintf(size, sizeof size, "dword:%08x", (unsigned)((bytes + 1023) / 1024));

  session.SimulateRestart();  // writes the registry files
  const std::string machine = session.prefix() + "/system.reg";
  struct Value {
    const char* name;
    std::string data;
  } values[] = {
      {"DisplayName", "\"Demo Writer 1.0\""},
      {"UninstallString", "\"\\\"C:\\\\Program Files\\\\Demo Writer\\\\uninstall.exe\\\"\""},
      {"QuietUninstallString", "\"\\\"C:\\\\Program Files\\\\Demo Writer\\\\uninstall.exe\\\" /S\""},
      {"DisplayVersion", "\"2.5.1\""},
      {"Publisher", "\"Demo Ltd\""},
      {"DisplayIcon", "\"C:\\\\Program Files\\\\Demo Writer\\\\uninstall.exe\""},
      {"InstallLocation", "\"C:\\\\Program Files\\\\Demo Writer\""},
      {"URLInfoAbout", "\"https://example.com/demo\""},
      {"EstimatedSize", size},
      {"NoModify", "dword:00000001"},
      {"NoRepair", "dword:00000001"},
  };
  for (const Value& value : values) EXPECT_EQ(FindRegistryData(machine, kEntryKey, value.name), value.data) << value.name;

  // The uninstaller walks its log from the end: the whole key goes first, with every value in it; the
  // value lines after it then find nothing left and are no error.
  const std::vector<std::string> log = ReadLines(session.ToHostPath(folder + "\\uninstall.log"));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), std::string("e,2,") + kEntryKey + ",1");
  const std::string publisher = std::string("c,2,") + kEntryKey + ",Publisher";
  EXPECT_NE(std::find(log.begin(), log.end(), publisher), log.end());
}

TEST(UninstallEntry, NoUninstallerMeansNoEntry) {
  WineSession session("win10");
  ASSERT_EQ(BuildAndInstall(session, "uninstaller = false\n", "[branding]\ncompany = \"Demo Ltd\"\n"), "");
  session.SimulateRestart();
  EXPECT_FALSE(HasRegistryKey(session.prefix() + "/system.reg", kEntryKey));
}

}  // namespace
}  // namespace tlv_e2e
