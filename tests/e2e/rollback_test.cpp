// A failed installation leaves the machine as it was: an error question answered No in each phase
// undoes everything made before it. Files and registry are compared with a snapshot taken before.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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

namespace fs = std::filesystem;

// One phase to break: make_it_fail either adds a settings record that fails or prepares the
// prefix, and clean_up undoes host-side preparation so later phases start from the same files; by
// default it does nothing.
struct FailingPhase {
  const char* name;
  std::function<void(tlv::SettingsStream&, WineSession&)> make_it_fail;
  const char* question_start;  // the question the watcher answers with No
  std::function<void(WineSession&)> clean_up = [](WineSession&) {};
};

TEST(Rollback, ANoInAnyPhaseLeavesTheMachineAsItWas) {
  WineSession session;
  // common.ini exists before any run, so entries added to it are the unlogged kind excluded below;
  // Blocker is a file, so any path under C:\Blocker cannot become a folder.
  WriteHostText(session.ToHostPath("C:\\") + "/Shared/common.ini", "[Plugins]\r\nList=base\r\n");
  WriteHostText(session.ToHostPath("C:\\") + "/Blocker", "a file where a folder is wanted");
  // Windows always has the key of the shared counts; a rollback removes the values it added, not the key.
  ASSERT_EQ(session.RunUnwatched("reg", {"add", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs", "/f"}), 0);
  MakeStandardFoldersExist(session);

  // Each phase expects one question whose text starts with question_start, built from the error
  // texts added below with the path filled into the first %s.
  const FailingPhase phases[] = {
      {"files",
       [](tlv::SettingsStream&, WineSession& s) { fs::create_directories(s.ToHostPath("C:\\") + "/Demo/shared/common.dll"); },
       "Error opening existing file 'C:\\Demo\\shared\\common.dll'",
       [](WineSession& s) { fs::remove_all(s.ToHostPath("C:\\") + "/Demo"); }},
      {"shortcuts",
       [](tlv::SettingsStream& settings, WineSession&) {
         // The shortcut goes inside the Blocker file, so creating it fails.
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
  // One session serves all phases, and each phase takes its own before-snapshot, so anything left
  // by an earlier phase is not counted against a later one.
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
    // Runs before the snapshot, so a folder made by the files phase is part of "before" and only
    // what the installer adds counts.
    phase.make_it_fail(settings, session);
    tlv::SetupProgramResult setup = tlv::WriteSetupProgram(RealisticContents(settings));
    ASSERT_TRUE(setup.ok()) << setup.error;
    // setup.exe is written before the snapshot, so the new program is not seen as a difference.
    WriteHostFile(session.ToHostPath("C:\\") + "/setup.exe", setup.bytes);
    // Entries added to an INI file that existed are not logged, so nothing can take them back.
    const std::set<std::string> unlogged = {"Shared/common.ini"};
    PrefixSnapshot before = TakeSnapshot(session, unlogged);

    // The watcher answers the question with No. ASSERT on the box count stops the remaining phases
    // at the first phase that goes wrong.
    WatchResult result = session.Run("C:\\setup.exe", {"s"}, {kNoButton});
    ASSERT_EQ(result.boxes.size(), 1u) << phase.name << "\n" << result;
    EXPECT_EQ(result.boxes[0].text.rfind(phase.question_start, 0), 0u) << phase.name << ": " << result.boxes[0].text;
    EXPECT_EQ(result.boxes[0].pressed, kNoButton);

    PrefixSnapshot after = TakeSnapshot(session, unlogged);
    // Difference gives an empty string when both snapshots agree.
    EXPECT_EQ(Difference(before.files, after.files), "") << phase.name;
    EXPECT_EQ(Difference(before.registry, after.registry), "") << phase.name;
    // Runs after the comparison; for the files phase it removes C:\Demo, which would otherwise
    // break the next phase's files step again.
    phase.clean_up(session);
  }
}

}  // namespace
}  // namespace tlv_e2e
