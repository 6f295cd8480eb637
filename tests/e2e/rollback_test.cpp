// A failed installation leaves the machine as it was: an error question answered No in each phase
// undoes everything made before it. Files and registry are compared with a snapshot taken before.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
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

namespace fs = std::filesystem;

struct PrefixSnapshot {
  std::map<std::string, std::string> files;  // path below drive_c -> size and write time, or "<folder>"
  std::set<std::string> registry;            // key and value lines of both registry files
};

// Key lines without their time stamps; the comment lines are left out.
void AddRegistryLines(const std::string& reg_file, std::set<std::string>* lines) {
  std::istringstream in(ReadText(reg_file));
  for (std::string line; std::getline(in, line);) {
    // Wine itself stamps the display driver's date at every start.
    if (line.empty() || line[0] == '#' || line.find("DriverDateData") != std::string::npos) continue;
    if (line[0] == '[') line = line.substr(0, line.find(']') + 1);
    lines->insert(line);
  }
}

// Size and last write time to the nanosecond: enough to see any change, without reading the prefix's
// hundreds of megabytes.
std::string FileStamp(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return "<unreadable>";
  return std::to_string(status.st_size) + "@" + std::to_string(status.st_mtim.tv_sec) + "." +
         std::to_string(status.st_mtim.tv_nsec);
}

PrefixSnapshot TakeSnapshot(WineSession& session) {
  session.SimulateRestart();  // the registry files are written when the server stops
  PrefixSnapshot snapshot;
  const fs::path drive = session.DriveC();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive)) {
    std::string path = entry.path().lexically_relative(drive).string();
    // Entries added to an INI file that existed are not logged, so nothing can take them back.
    if (path == "Shared/common.ini") continue;
    snapshot.files[path] = entry.is_directory() ? "<folder>" : FileStamp(entry.path().string());
  }
  AddRegistryLines(session.prefix() + "/user.reg", &snapshot.registry);
  AddRegistryLines(session.prefix() + "/system.reg", &snapshot.registry);
  return snapshot;
}

std::string Difference(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  std::string text;
  for (const auto& [path, contents] : after) {
    auto found = before.find(path);
    if (found == before.end()) text += "  added: " + path + "\n";
    else if (found->second != contents) text += "  changed: " + path + "\n";
  }
  for (const auto& item : before) {
    if (!after.count(item.first)) text += "  removed: " + item.first + "\n";
  }
  return text;
}

std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::string text;
  for (const std::string& line : after) {
    if (!before.count(line)) text += "  added: " + line + "\n";
  }
  for (const std::string& line : before) {
    if (!after.count(line)) text += "  removed: " + line + "\n";
  }
  return text;
}

struct FailingPhase {
  const char* name;
  std::function<void(tlv::SettingsStream&, WineSession&)> make_it_fail;
  const char* question_start;  // the question the watcher answers with No
  std::function<void(WineSession&)> clean_up = [](WineSession&) {};
};

TEST(Rollback, ANoInAnyPhaseLeavesTheMachineAsItWas) {
  WineSession session;
  WriteHostText(session.ToHostPath("C:\\") + "/Shared/common.ini", "[Plugins]\r\nList=base\r\n");
  WriteHostText(session.ToHostPath("C:\\") + "/Blocker", "a file where a folder is wanted");
  // Windows always has the key of the shared counts; a rollback removes the values it added, not the key.
  ASSERT_EQ(session.RunUnwatched("reg", {"add", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", "/f"}), 0);
  // A first run of a package that installs nothing: the shell creates the standard folders the
  // program asks for (My Video, for one) once, on first use; that is no change of the installation's.
  tlv::SetupProgramContents nothing = ContentsWithStub();
  nothing.settingsStream = ProductSettings("Nothing", "Nothing 1.0").Finish(tlv::Terminator::Write).bytes;
  WriteHostFile(session.ToHostPath("C:\\") + "/nothing.exe", tlv::WriteSetupProgram(nothing).bytes);
  session.Run("C:\\nothing.exe", {"s"});

  const FailingPhase phases[] = {
      {"files",
       [](tlv::SettingsStream&, WineSession& s) { fs::create_directories(s.ToHostPath("C:\\") + "/Demo/shared/common.dll"); },
       "Error opening existing file 'C:\\Demo\\shared\\common.dll'",
       [](WineSession& s) { fs::remove_all(s.ToHostPath("C:\\") + "/Demo"); }},
      {"shortcuts",
       [](tlv::SettingsStream& settings, WineSession&) {
         settings.AddShortcut("C:\\Blocker\\Demo.lnk,C:\\Demo\\demo.exe,,,,0,,0,0");
       },
       "Error creating shortcut 'C:\\Blocker\\Demo.lnk'"},
      {"registry values",
       [](tlv::SettingsStream& settings, WineSession&) { settings.AddRegistryValue("9,Software\\Nowhere,x,1,y"); },
       "Error creating a registry key"},
      {"INI entries",
       [](tlv::SettingsStream& settings, WineSession&) { settings.AddIniEntry("C:\\Blocker\\sub\\x.ini,S,k,v,"); },
       "Error creating a directory 'C:\\Blocker\\sub'"},
      {"associations",
       [](tlv::SettingsStream& settings, WineSession&) { settings.AddFileAssociation("\\,Bad.Type,,,,,,0"); },
       "Error creating the association for '\\'"},
  };
  for (const FailingPhase& phase : phases) {
    tlv::SettingsStream settings = RealisticSettings();
    settings.AddLocalizedString(9, kErrorTable, kErrorCannotOpenFileForWriting,
                                "Error opening existing file '%s'  \nfor write access. %sContinue?");
    settings.AddLocalizedString(9, kErrorTable, kErrorCannotCreateFolder,
                                "Error creating a directory '%s'. \n%sContinue?");
    settings.AddLocalizedString(9, kErrorTable, kErrorCannotCreateShortcut,
                                "Error creating shortcut '%s'.  \nContinue?");
    settings.AddLocalizedString(9, kErrorTable, kErrorCannotCreateKey,
                                "Error creating a registry key '%s'.  \n%sContinue?");
    settings.AddLocalizedString(9, kErrorTable, kErrorCannotCreateAssociation,
                                "Error creating the association for '%s'. Continue?");
    phase.make_it_fail(settings, session);
    tlv::SetupProgramResult setup = tlv::WriteSetupProgram(RealisticContents(settings));
    ASSERT_TRUE(setup.ok()) << setup.error;
    WriteHostFile(session.ToHostPath("C:\\") + "/setup.exe", setup.bytes);
    PrefixSnapshot before = TakeSnapshot(session);

    WatchResult result = session.Run("C:\\setup.exe", {"s"}, {kNoButton});
    ASSERT_EQ(result.boxes.size(), 1u) << phase.name << "\n" << result;
    EXPECT_EQ(result.boxes[0].text.rfind(phase.question_start, 0), 0u) << phase.name << ": " << result.boxes[0].text;
    EXPECT_EQ(result.boxes[0].pressed, kNoButton);

    PrefixSnapshot after = TakeSnapshot(session);
    EXPECT_EQ(Difference(before.files, after.files), "") << phase.name;
    EXPECT_EQ(Difference(before.registry, after.registry), "") << phase.name;
    phase.clean_up(session);
  }
}

}  // namespace
}  // namespace tlv_e2e
