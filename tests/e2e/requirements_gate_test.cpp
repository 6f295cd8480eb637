// The requirements gate as a user meets it: setup programs with demands run under Wine set to the
// matching Windows release. A refusal is one warning box with the setup caption, then the requirements exit code.
// The Wine user is always an administrator, so the administrator refusal shows only in the host tests.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

// The refusal box of each case must carry this caption; the programs are built with the product
// name "Demo 1.0".
const char kCaption[] = "Demo 1.0 Setup";
// The three message texts are stored in the package by MakeSetup and recognised by IsRefusal; the
// test compares box texts with them character for character.
const char kNeedsAdministrator[] = "You need administrator rights to install Demo 1.0.";
const char kNeedsNt[] = "Demo 1.0 runs on Windows NT, 2000, XP and later only.";
// The %s is filled in by the stub with the name of the missing release; NeedsRelease builds the
// expected text with the same format.
const char kNeedsRelease[] = "Demo 1.0 needs %s. Please install it first.";
const char kSetup[] = "C:\\Downloads\\setup.exe";

// Builds the text a refusal for one missing release shows, e.g. "Microsoft Windows 2000" gives
// "Demo 1.0 needs Microsoft Windows 2000. Please install it first." snprintf cuts anything past
// 199 characters, which is far above the names used here.
std::string NeedsRelease(const std::string& name) {
  char text[200];
  snprintf(text, sizeof(text), kNeedsRelease, name.c_str());
  return text;
}

// Arguments left out stay empty or false, so each case lists only the fields it tests, in the
// order Windows, browser, DirectX, database engine, administrator.
tlv::Requirements Demand(const char* windows, const char* browser = "", const char* directx = "",
                         const char* access = "", bool administrator = false) {
  tlv::Requirements demands;
  demands.minWindows = windows;
  demands.minBrowser = browser;
  demands.minDirectX = directx;
  demands.minDatabaseEngine = access;
  demands.requireAdministrator = administrator;
  return demands;
}

// With with_messages false the three texts are left out of the message table, so the last test can
// see what the stub shows without them. EXPECT rather than ASSERT lets a failed write still return
// its bytes, and the run then reports what went wrong.
tlv::Bytes MakeSetup(const tlv::Requirements& demands, bool with_messages = true) {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0");
  if (with_messages) {
    settings.AddLocalizedString(9, kMessageTable, kMessageAdministratorNeeded, kNeedsAdministrator);
    settings.AddLocalizedString(9, kMessageTable, kMessageWindowsNtNeeded, kNeedsNt);
    settings.AddLocalizedString(9, kMessageTable, kMessageReleaseMissing, kNeedsRelease);
  }
  settings.AddRequirements(demands);
  contents.settingsStream = settings.Finish().bytes;
  tlv::SetupProgramResult program = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(program.ok()) << program.error;
  return program.bytes;
}

// One run of the gate: what labels the failure output, demands go into the package, and refusal is
// the exact text expected in the single box.
struct GateCase {
  const char* what;
  tlv::Requirements demands;
  std::string refusal;  // empty: the gate lets the setup run on
};

// Matches the two fixed texts and any text that starts with the part of kNeedsRelease before its
// %s (rfind at position 0 is a starts-with test), so a passing case fails on any refusal, whatever
// release it names.
bool IsRefusal(const WatchedBox& box) {
  return box.text == kNeedsAdministrator || box.text == kNeedsNt || box.text.rfind("Demo 1.0 needs ", 0) == 0;
}

// Writes the program where a user's download would be, ready for the next run.
void Place(const WineSession& session, const tlv::Bytes& program) {
  // The Windows path is mapped into the prefix; create_directories does nothing when the folder
  // already exists, and the default open mode truncates, so each case replaces the previous
  // program.
  std::string host_path = session.ToHostPath(kSetup);
  std::filesystem::create_directories(std::filesystem::path(host_path).parent_path());
  std::ofstream(host_path, std::ios::binary)
      .write((const char*)program.data(), (std::streamsize)program.size());
}

// Runs each case silently (no wizard follows a passed gate) in one prefix of the given release.
void RunGateCases(const std::string& release, const std::vector<GateCase>& cases) {
  // One prefix serves every case of a release; only setup.exe changes between cases.
  WineSession session(release);
  for (const GateCase& c : cases) {
    Place(session, MakeSetup(c.demands));
    WatchResult result = session.Run(kSetup, {"s"});
    std::string what = release + ": " + c.what;
    // The exit code follows from the case alone: success when no refusal is expected, the
    // requirements code otherwise.
    EXPECT_EQ(result.exit_code, c.refusal.empty() ? kExitSuccess : kExitRequirementsNotMet) << what << "\n" << result;
    if (c.refusal.empty()) {
      // A passed gate may still show other boxes; only boxes that look like refusals fail the
      // case.
      for (const WatchedBox& box : result.boxes) EXPECT_FALSE(IsRefusal(box)) << what << "\n" << result;
      continue;
    }
    // ASSERT returns from RunGateCases, so after a wrong box count the remaining cases of this
    // release are not run; it also guards the boxes[0] accesses below.
    ASSERT_EQ(result.boxes.size(), 1u) << what << "\n" << result;
    EXPECT_EQ(result.boxes[0].caption, kCaption) << what;
    EXPECT_EQ(result.boxes[0].text, c.refusal) << what;
    // A single button with id 1, the OK button of a Windows message box.
    EXPECT_EQ(result.boxes[0].buttons, std::vector<int>{1}) << what;
  }
}

TEST(RequirementsGate, OnWindows98) {
  // A demand for NT shows the fixed NT text rather than a release name, while a demand for 2000
  // names the release.
  RunGateCases("win98", {
      {"NT demanded", Demand("NT"), kNeedsNt},
      {"2000 demanded", Demand("2000"), NeedsRelease("Microsoft Windows 2000")},
      {"98 SE demanded, administrator too", Demand("98SE", "", "", "", true), ""},
      {"administrator demanded", Demand("", "", "", "", true), ""},
  });
}

TEST(RequirementsGate, OnWindowsNt4) {
  // "nt" in lower case is met by NT 4, but a 98 demand is refused there: the NT line does not
  // satisfy a demand for a 9x release.
  RunGateCases("nt40", {
      {"NT demanded", Demand("nt"), ""},
      {"NT4 demanded, administrator too", Demand("NT4", "", "", "", true), ""},
      {"98 demanded", Demand("98"), NeedsRelease("Microsoft Windows 98")},
      {"2000 demanded", Demand("2000"), NeedsRelease("Microsoft Windows 2000")},
  });
}

TEST(RequirementsGate, OnWindows2000) {
  // The browser demand in the third case is never reached: the box names Windows XP, so Windows is
  // checked first and only the first unmet demand is shown.
  RunGateCases("win2k", {
      {"xp in lower case", Demand("xp"), NeedsRelease("Microsoft Windows XP")},
      {"ME demanded", Demand("ME"), ""},
      {"XP demanded before an unmet browser", Demand("XP", "9.0"), NeedsRelease("Microsoft Windows XP")},
  });
}

TEST(RequirementsGate, OnWindowsXp) {
  // The last case passes because a browser keyword found in no table is not refused.
  RunGateCases("winxp", {
      {"XP demanded, administrator too", Demand("XP", "", "", "", true), ""},
      {"2003 demanded", Demand("2003"), NeedsRelease("Microsoft Windows 2003 Server")},
      {"browser and DirectX that Wine has", Demand("XP", "6.0SP1", "9.0"), ""},
      {"database engine that Wine lacks", Demand("XP", "6.0", "8.1", "97SR1"),
       NeedsRelease("Microsoft Access 97 SR1")},
      {"browser keyword in no table", Demand("", "7.0"), ""},
  });
}

TEST(RequirementsGate, OnWindowsServer2003) {
  // The database engine keyword "xp" is matched without regard to case and named as an Access
  // release.
  RunGateCases("win2003", {
      {"2003 demanded", Demand("2003", "5.5SP2", "8.0"), ""},
      {"database engine XP demanded", Demand("2003", "", "", "xp"), NeedsRelease("Microsoft Access XP")},
  });
}

// Windows 7 is told apart from the releases after it.
TEST(RequirementsGate, OnWindows7) {
  RunGateCases("win7", {
      {"Vista demanded", Demand("Vista"), ""},
      {"7 demanded", Demand("7"), ""},
      {"8.1 demanded", Demand("8.1"), NeedsRelease("Microsoft Windows 8.1")},
      {"10 demanded", Demand("10"), NeedsRelease("Microsoft Windows 10")},
  });
}

// Windows 10 meets every Windows demand.
TEST(RequirementsGate, OnWindows10) {
  // Only the database engine demand is refused, because Wine provides no database engine.
  RunGateCases("win10", {
      {"10 demanded", Demand("10"), ""},
      {"8.1 demanded", Demand("8.1"), ""},
      {"XP demanded", Demand("XP"), ""},
      {"2003 demanded, administrator too", Demand("2003", "", "", "", true), ""},
      {"NT demanded", Demand("NT"), ""},
      {"database engine demanded", Demand("", "", "", "2000"), NeedsRelease("Microsoft Access 2000")},
  });
}

// A package without its message texts still tells the user what is missing.
TEST(RequirementsGate, WithoutTheMessageTextsTheMissingReleaseIsNamed) {
  // A single session is enough here, since this test has only one case.
  WineSession session("win98");
  Place(session, MakeSetup(Demand("XP"), false));
  WatchResult result = session.Run(kSetup, {"s"});
  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].caption, kCaption);
  // Without the message texts the box holds the bare release name, with no surrounding sentence,
  // under the same caption.
  EXPECT_EQ(result.boxes[0].text, "Microsoft Windows XP");
  EXPECT_EQ(result.exit_code, kExitRequirementsNotMet);
}

}  // namespace
}  // namespace tlv_e2e
