// Per-machine or per-user, as install_scope chooses, built by tlvbuild and installed under Wine: the hive of
// the Add/Remove Programs entry, the folders of the shortcuts, the manifest's execution level, and what a
// user without administrator rights gets (the watcher starts the setup program with the Administrators
// group for denying only, as a standard user of Windows since Vista has it).
#include <gtest/gtest.h>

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
const char kShortcuts[] =
    "[[shortcuts]]\nlocation = \"program-group\"\nname = \"Demo Writer\"\ntarget = '%InstallPath%\\readme.txt'\n"
    "[[shortcuts]]\nlocation = \"desktop\"\nname = \"Demo Writer\"\ntarget = '%InstallPath%\\readme.txt'\n";

// Builds the minimal example's files with the project `top` and the two shortcuts. Returns the setup
// program's host path; fails the test when tlvbuild does.
std::string BuildScoped(WineSession& session, const std::string& top) {
  const fs::path folder = fs::path(session.prefix()) / "project";
  fs::create_directories(folder);
  fs::copy(fs::path(TLV_EXAMPLES_DIR) / "minimal" / "files", folder / "files", fs::copy_options::recursive);
  const std::string project = (folder / "project.toml").string();
  WriteHostText(project, "name = \"Demo Writer 1.0\"\nshort_name = \"DemoWriter\"\n" + top +
                             "[[files]]\nsource = \"files\"\n" + kShortcuts);
  const std::string setup = (folder / "setup.exe").string();
  const std::string out = (folder / "tool.out").string();
  EXPECT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "build", project, "-o", setup, "-q"}, out), 0) << ReadText(out + ".err");
  return setup;
}

// A path as a registry file of the prefix writes it: each backslash doubled.
std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

bool HasText(const std::string& host_file, const std::string& text) {
  return ReadText(host_file).find(text) != std::string::npos;
}

// The level as the manifest in the file has it, and as `tlvbuild inspect` reports it.
void ExpectExecutionLevel(const std::string& setup, const std::string& level) {
  EXPECT_TRUE(HasText(setup, "<requestedExecutionLevel level=\"" + level + "\"/>")) << level;
  const std::string out = setup + ".inspect";
  ASSERT_EQ(RunHostTool({TLV_TLVBUILD_PATH, "inspect", setup}, out), 0) << ReadText(out + ".err");
  EXPECT_TRUE(HasText(out, "  execution level     " + level + "\n")) << ReadText(out);
}

std::string Describe(const WatchResult& result) {
  std::ostringstream text;
  text << result;
  return text.str();
}

// The product is the user's own: files, entry and shortcuts land in the user's profile and hive, on the
// releases before and after Vista, started without administrator rights.
TEST(InstallScope, PerUserInstallsIntoTheUsersProfileAndHiveWithoutAdministrator) {
  for (const char* release : {"winxp", "win10"}) {
    SCOPED_TRACE(release);
    WineSession session(release);
    const std::string setup =
        BuildScoped(session, "install_path = '<AppData>\\Demo Writer'\ninstall_scope = \"per-user\"\n");
    ExpectExecutionLevel(setup, "asInvoker");
    session.SetLimitedUser(true);
    const WatchResult result = session.Run(setup, {"/S"});
    ASSERT_TRUE(result.boxes.empty()) << result;
    ASSERT_EQ(result.exit_code, kExitSuccess) << result;

    const std::string profile = session.UserProfile();
    const std::string folder = profile + "\\AppData\\Roaming\\Demo Writer";
    EXPECT_TRUE(fs::exists(session.ToHostPath(folder + "\\readme.txt")));
    const std::string programs = profile + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
    EXPECT_TRUE(fs::exists(session.ToHostPath(programs + "\\Demo Writer 1.0\\Demo Writer.lnk")));
    EXPECT_TRUE(fs::exists(session.ToHostPath(profile + "\\Desktop\\Demo Writer.lnk")));
    EXPECT_FALSE(fs::exists(session.DriveC() + "/ProgramData/Microsoft/Windows/Start Menu/Programs/Demo Writer 1.0"));

    const std::vector<std::string> log = ReadLines(session.ToHostPath(folder + "\\uninstall.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::string("e,1,") + kEntryKey + ",1") << "the uninstaller removes the user's entry";

    session.SimulateRestart();  // writes the registry files
    const std::string user = session.prefix() + "/user.reg";
    const std::string uninstaller = "\\\"" + Escaped(folder) + "\\\\uninstall.exe\\\"";
    EXPECT_EQ(FindRegistryData(user, kEntryKey, "DisplayName"), "\"Demo Writer 1.0\"");
    EXPECT_EQ(FindRegistryData(user, kEntryKey, "UninstallString"), "\"" + uninstaller + "\"");
    EXPECT_EQ(FindRegistryData(user, kEntryKey, "QuietUninstallString"), "\"" + uninstaller + " /S\"");
    EXPECT_EQ(FindRegistryData(user, kEntryKey, "InstallLocation"), "\"" + Escaped(folder) + "\"");
    EXPECT_FALSE(HasRegistryKey(session.prefix() + "/system.reg", kEntryKey));
  }
}

// The product is every user's: an administrator is required (Windows since Vista asks for one before
// the program starts); the entry goes to HKLM and the shortcuts to the common folders.
TEST(InstallScope, PerMachineNeedsAnAdministratorAndServesEveryUser) {
  WineSession session("win10");
  const std::string setup =
      BuildScoped(session, "install_path = '<ProgramFiles>\\Demo Writer'\ninstall_scope = \"per-machine\"\n");
  ExpectExecutionLevel(setup, "requireAdministrator");
  const std::string folder = "C:\\Program Files\\Demo Writer";

  session.SetLimitedUser(true);
  WatchResult result = session.Run(setup, {"/S"});
  EXPECT_EQ(result.exit_code, kExitRequirementsNotMet) << Describe(result);
  EXPECT_FALSE(fs::exists(session.ToHostPath("C:\\Program Files") + "/Demo Writer"));

  session.SetLimitedUser(false);
  result = session.Run(setup, {"/S"});
  ASSERT_TRUE(result.boxes.empty()) << result;
  ASSERT_EQ(result.exit_code, kExitSuccess) << result;
  EXPECT_TRUE(fs::exists(session.ToHostPath(folder + "\\readme.txt")));
  const std::string programs = session.DriveC() + "/ProgramData/Microsoft/Windows/Start Menu/Programs";
  EXPECT_TRUE(fs::exists(programs + "/Demo Writer 1.0/Demo Writer.lnk"));
  EXPECT_TRUE(fs::exists(session.DriveC() + "/users/Public/Desktop/Demo Writer.lnk"));
  EXPECT_FALSE(fs::exists(session.ToHostPath(session.UserProfile()) + "/Desktop/Demo Writer.lnk"));

  session.SimulateRestart();
  const std::string machine = session.prefix() + "/system.reg";
  EXPECT_EQ(FindRegistryData(machine, kEntryKey, "DisplayName"), "\"Demo Writer 1.0\"");
  EXPECT_EQ(FindRegistryData(machine, kEntryKey, "QuietUninstallString"),
            "\"\\\"C:\\\\Program Files\\\\Demo Writer\\\\uninstall.exe\\\" /S\"");
  EXPECT_FALSE(HasRegistryKey(session.prefix() + "/user.reg", kEntryKey));
}

// Without install_scope a project installs as it did before the key existed: the stub's own execution
// level, the entry in HKLM, no administrator demanded of a user who has none.
TEST(InstallScope, WithoutTheKeyNothingChanges) {
  WineSession session("win10");
  const std::string setup = BuildScoped(session, "install_path = '<ProgramFiles>\\Demo Writer'\n");
  ExpectExecutionLevel(setup, "highestAvailable");
  session.SetLimitedUser(true);
  const WatchResult result = session.Run(setup, {"/S"});
  ASSERT_EQ(result.exit_code, kExitSuccess) << result;
  EXPECT_TRUE(fs::exists(session.ToHostPath(session.UserProfile()) + "/Desktop/Demo Writer.lnk"));
  session.SimulateRestart();
  EXPECT_TRUE(HasRegistryKey(session.prefix() + "/system.reg", kEntryKey));
}

}  // namespace
}  // namespace tlv_e2e
