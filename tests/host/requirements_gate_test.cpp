// The requirements gate against measured levels set by hand.
#include <gtest/gtest.h>

#include <string>

#include "startup/requirements_gate.h"

#include "host_ports.h"
#include "package/package_state.h"
#include "system/system_facts.h"

namespace {

// The keywords a package demands for each group. An empty keyword, the default, demands nothing,
// and administrator asks for administrative rights.
struct Demands {
  const char* windows = "";
  const char* browser = "";
  const char* directx = "";
  const char* access = "";
  bool administrator = false;
};

// Browser level 19, DirectX 0x900 and access level 7 equal the highest minimums in the rows below,
// so with these defaults only a Windows keyword newer than XP can fail.
struct Machine {
  int32_t windows = 8;  // XP
  int32_t browser = 19;
  int32_t directx = 0x900;
  int32_t access = 7;
  bool nt_platform = true;
  bool administrator = true;
};

// The gate's return code and the release name it left in g_missing_release.
struct Outcome {
  int result;
  std::string missing;
};

// Resets program state, then stores the caller's keyword pointers in g_package and the measured
// levels in g_system before running the gate. Because the pointers are stored rather than copied,
// the keywords must stay alive until CheckRequirements returns.
Outcome Check(const Demands& demands, const Machine& machine) {
  ResetProgramState();
  g_package.requirement_os = const_cast<char*>(demands.windows);
  g_package.requirement_browser = const_cast<char*>(demands.browser);
  g_package.requirement_directx = const_cast<char*>(demands.directx);
  g_package.requirement_access = const_cast<char*>(demands.access);
  g_package.requirement_admin = demands.administrator;
  g_system.os_level = machine.windows;
  g_system.browser_level = machine.browser;
  g_system.directx_version = machine.directx;
  g_system.access_level = machine.access;
  g_system.nt_platform = machine.nt_platform;
  g_system.is_administrator = machine.administrator;
  int result = CheckRequirements();
  // g_missing_release is copied into the std::string here, so a later check cannot alter an
  // outcome that has already been taken.
  return {result, g_missing_release};
}

// Every keyword of every group: one level below its minimum fails with the release's full name, the
// minimum itself passes.
TEST(RequirementsGate, EveryKeywordDemandsItsMinimumAndNamesItsRelease) {
  // Each row gives a keyword, the lowest level that satisfies it, and the name reported when the
  // demand fails. Windows and access levels rise with newer releases, while the browser rows run
  // from newest down. DirectX levels hold the major version in the high byte and the minor in the
  // low byte, so "8.1" is 0x801.
  struct Row {
    int group;  // the result when the demand fails
    const char* keyword;
    int32_t minimum;
    const char* name;
  } rows[] = {
      {kWindowsTooOld, "95OSR2", 2, "Microsoft Windows 95 OSR2"},
      {kWindowsTooOld, "NT4", 3, "Microsoft Windows NT4"},
      {kWindowsTooOld, "98", 4, "Microsoft Windows 98"},
      {kWindowsTooOld, "98SE", 5, "Microsoft Windows 98 SE"},
      {kWindowsTooOld, "ME", 6, "Microsoft Windows ME"},
      {kWindowsTooOld, "2000", 7, "Microsoft Windows 2000"},
      {kWindowsTooOld, "XP", 8, "Microsoft Windows XP"},
      {kWindowsTooOld, "2003", 9, "Microsoft Windows 2003 Server"},
      {kWindowsTooOld, "Vista", 10, "Microsoft Windows Vista"},
      {kWindowsTooOld, "7", 11, "Microsoft Windows 7"},
      {kWindowsTooOld, "8", 12, "Microsoft Windows 8"},
      {kWindowsTooOld, "8.1", 13, "Microsoft Windows 8.1"},
      {kWindowsTooOld, "10", 14, "Microsoft Windows 10"},
      {kBrowserTooOld, "6.0SP1", 19, "Internet Explorer 6.0 SP1"},
      {kBrowserTooOld, "6.0", 18, "Internet Explorer 6.0"},
      {kBrowserTooOld, "5.5SP2", 17, "Internet Explorer 5.5 SP2"},
      {kBrowserTooOld, "5.5SP1", 16, "Internet Explorer 5.5 SP1"},
      {kBrowserTooOld, "5.5", 15, "Internet Explorer 5.5"},
      {kBrowserTooOld, "5.01SP3", 14, "Internet Explorer 5.01 SP3"},
      {kBrowserTooOld, "5.01SP2", 13, "Internet Explorer 5.01 SP2"},
      {kBrowserTooOld, "5.01SP1", 12, "Internet Explorer 5.01 SP1"},
      {kBrowserTooOld, "5.01", 11, "Internet Explorer 5.01"},
      {kBrowserTooOld, "5.0", 10, "Internet Explorer 5.0"},
      {kBrowserTooOld, "4.01SP2", 9, "Internet Explorer 4.01 SP2"},
      {kBrowserTooOld, "4.01SP1", 8, "Internet Explorer 4.01 SP1"},
      {kBrowserTooOld, "4.01", 7, "Internet Explorer 4.01"},
      {kBrowserTooOld, "4.0", 6, "Internet Explorer 4.0"},
      {kBrowserTooOld, "3.02", 5, "Internet Explorer 3.02"},
      {kBrowserTooOld, "3.01", 4, "Internet Explorer 3.01"},
      {kBrowserTooOld, "3.0", 3, "Internet Explorer 3.0"},
      {kDirectXTooOld, "9.0", 0x900, "DirectX 9.0"},
      {kDirectXTooOld, "8.1", 0x801, "DirectX 8.1"},
      {kDirectXTooOld, "8.0", 0x800, "DirectX 8.0"},
      {kDirectXTooOld, "7.0", 0x700, "DirectX 7.0"},
      {kDirectXTooOld, "6.1", 0x601, "DirectX 6.1"},
      {kDirectXTooOld, "6.0", 0x600, "DirectX 6.0"},
      {kDirectXTooOld, "5.0", 0x500, "DirectX 5.0"},
      {kDirectXTooOld, "3.0", 0x300, "DirectX 3.0"},
      {kDirectXTooOld, "2.0", 0x200, "DirectX 2.0"},
      {kDirectXTooOld, "1.0", 0x100, "DirectX 1.0"},
      {kAccessTooOld, "97", 1, "Microsoft Access 97"},
      {kAccessTooOld, "97SR1", 2, "Microsoft Access 97 SR1"},
      {kAccessTooOld, "97SR2", 3, "Microsoft Access 97 SR2"},
      {kAccessTooOld, "2000", 4, "Microsoft Access 2000"},
      {kAccessTooOld, "2000SR1", 5, "Microsoft Access 2000 SR1"},
      {kAccessTooOld, "2000SR2", 6, "Microsoft Access 2000 SR2"},
      {kAccessTooOld, "XP", 7, "Microsoft Access XP"},
  };
  for (const Row& row : rows) {
    // Tests both sides of the boundary: one level below the minimum must fail and the minimum
    // itself must pass, so an off-by-one in the comparison trips one of the two.
    for (int32_t level : {row.minimum - 1, row.minimum}) {
      Demands demands;
      Machine machine;
      // Only this row's group is changed. The other groups keep empty demands and the Machine
      // defaults, so a failure can come only from this row's keyword.
      switch (row.group) {
        case kWindowsTooOld:
          demands.windows = row.keyword;
          machine.windows = level;
          break;
        case kBrowserTooOld:
          demands.browser = row.keyword;
          machine.browser = level;
          break;
        case kDirectXTooOld:
          demands.directx = row.keyword;
          machine.directx = level;
          break;
        default:
          demands.access = row.keyword;
          machine.access = level;
      }
      Outcome outcome = Check(demands, machine);
      bool fails = level < row.minimum;
      EXPECT_EQ(outcome.result, fails ? row.group : kRequirementsMet) << row.keyword << " at " << level;
      EXPECT_EQ(outcome.missing, fails ? row.name : "") << row.keyword << " at " << level;
    }
  }
}

// Aggregate initializers fill Machine fields in order (windows, browser, directx, access,
// nt_platform, administrator) and leave the rest at their defaults, so {7} means Windows 2000 with
// every other group met. These cases show the following. Keywords match without regard to case, a
// keyword found in no table of its group demands nothing, and "NT" asks for the NT platform. The
// administrator demand is enforced only on an NT platform, and a failed version query reads as
// level 0. The groups are tried in the order Windows, administrator, browser, DirectX, access.
TEST(RequirementsGate, DecidesByTheFirstFailingGroupInItsOrder) {
  struct Case {
    const char* what;
    Demands demands;
    Machine machine;
    Outcome expected;
  } cases[] = {
      {"nothing demanded", {}, {0, 0, 0, 0, false, false}, {kRequirementsMet, ""}},
      {"null keywords", {nullptr, nullptr, nullptr, nullptr}, {}, {kRequirementsMet, ""}},
      {"lower-case keyword on Windows 2000", {"xp"}, {7}, {kWindowsTooOld, "Microsoft Windows XP"}},
      {"NT on Windows 98", {"NT"}, {4, 19, 0x900, 7, false}, {kNtPlatformMissing, ""}},
      {"nt on Windows 2000", {"nt"}, {7}, {kRequirementsMet, ""}},
      {"NT on a failed version query", {"NT"}, {0, 19, 0x900, 7, false}, {kNtPlatformMissing, ""}},
      {"administrator on Windows 98", {"", "", "", "", true}, {4, 19, 0x900, 7, false, false},
       {kRequirementsMet, ""}},
      {"administrator on XP as a user", {"", "", "", "", true}, {8, 19, 0x900, 7, true, false},
       {kAdministratorMissing, ""}},
      {"administrator and Windows too old", {"XP", "", "", "", true}, {7, 19, 0x900, 7, true, false},
       {kWindowsTooOld, "Microsoft Windows XP"}},
      {"administrator before the browser", {"", "6.0", "", "", true}, {8, 3, 0x900, 7, true, false},
       {kAdministratorMissing, ""}},
      {"browser before DirectX", {"", "5.5", "9.0"}, {8, 14, 0x801},
       {kBrowserTooOld, "Internet Explorer 5.5"}},
      {"DirectX before Access", {"", "", "8.1", "XP"}, {8, 19, 0x800, 0},
       {kDirectXTooOld, "DirectX 8.1"}},
      {"browser keyword in no table", {"", "7.0"}, {8, 0}, {kRequirementsMet, ""}},
      {"keyword of another group", {"9.0", "XP", "2003", "6.0"}, {8, 0, 0, 0}, {kRequirementsMet, ""}},
      {"release after Server 2003", {"2003", "", "", "", true}, {10, 19, 0x900, 7, true, true},
       {kRequirementsMet, ""}},
      {"failed version query", {"95OSR2"}, {0}, {kWindowsTooOld, "Microsoft Windows 95 OSR2"}},
  };
  for (const Case& c : cases) {
    Outcome outcome = Check(c.demands, c.machine);
    EXPECT_EQ(outcome.result, c.expected.result) << c.what;
    EXPECT_EQ(outcome.missing, c.expected.missing) << c.what;
  }
}

// A passing check must clear the release name left behind by an earlier failure, not just leave it
// in place.
TEST(RequirementsGate, ClearsTheMissingNameOfAnEarlierCheck) {
  Demands demands;
  demands.windows = "2003";
  Machine machine;
  ASSERT_EQ(Check(demands, machine).result, kWindowsTooOld);
  // The demand is removed directly rather than through Check, so the earlier name is still in
  // g_missing_release when CheckRequirements runs again.
  g_package.requirement_os = nullptr;
  EXPECT_EQ(CheckRequirements(), kRequirementsMet);
  EXPECT_STREQ(g_missing_release, "");
}

}  // namespace
