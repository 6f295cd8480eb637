// Reading project files: what a small project turns into, how every kind
// of entry is encoded for the setup program, and the message each kind of
// mistake gets (with its line and a way to fix it).
#include <gtest/gtest.h>

#include <optional>

#include "project_file.h"
#include "settings_builder.h"
#include "test_support.h"

namespace {

using tlvbuild::Diagnostics;
using tlvbuild::Project;

const char kHeader[] =
    "name = \"Demo Writer 1.0\"\n"
    "short_name = \"DemoWriter\"\n"
    "install_path = '<ProgramFiles>\\Demo Writer'\n";

// Looks a variable up by its full name, percent signs included, and returns the first match. A
// missing name gives "(undefined)" rather than an empty string, so a failed EXPECT_EQ shows
// plainly that the variable was never set.
std::string VariableValue(const Project& project, const std::string& name) {
  for (const auto& [variable, value] : project.variables) {
    if (variable == name) return value;
  }
  return "(undefined)";
}

// The smallest useful project: the header plus one files table. The checks cover what the parser
// fills in by itself: the uninstaller name and flag, checksum checking, one language, the page
// switches, and the group's destination.
TEST(ProjectFile, FiveLinesMakeACompleteEnglishInstallerWithUninstaller) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  auto project = tlvtest::ParseProject(folder, std::string(kHeader) + "[[files]]\nsource = \"files\"\n", diagnostics);
  // On failure the stream prints every diagnostic the parser gave, so the reason shows in the test
  // output.
  ASSERT_TRUE(project) << diagnostics.Format();
  EXPECT_EQ(project->product.fullName, "Demo Writer 1.0");
  EXPECT_EQ(project->product.shortName, "DemoWriter");
  // install_path is stored as the value of %InstallPath% exactly as written, with its single
  // backslash.
  EXPECT_EQ(VariableValue(*project, "%InstallPath%"), "<ProgramFiles>\\Demo Writer");
  EXPECT_EQ(VariableValue(*project, "%UninstallerFileName%"), "uninstall.exe");
  EXPECT_TRUE(project->product.installFlags & tlv::kInstallCreateUninstaller);
  EXPECT_TRUE(project->product.extraFlags & tlv::kExtraVerifyChecksum);
  // With no [languages] table the project still gets exactly one language, whose id must be 9.
  ASSERT_EQ(project->languages.size(), 1u);
  EXPECT_EQ(project->languages[0].id, 9);
  // Welcome, destination, ready, installing, finish; nothing to choose a
  // language, licence, readme or shortcuts for.
  const tlv::PageSwitches expected = {false, true, false, false, false, false,
                                      true,  false, false, true, true, true};
  // All twelve switches are compared at once, so one extra or missing page fails the test.
  EXPECT_EQ(project->pages, expected);
  ASSERT_EQ(project->fileGroups.size(), 1u);
  // The files table gave no destination, so the group goes to %InstallPath% itself.
  EXPECT_EQ(project->fileGroups[0].destination, "%InstallPath%");
}

// One entry of each table kind. Each kind becomes a list of comma-joined column strings, and the
// expected strings below pin down every column and its order.
TEST(ProjectFile, EveryKindOfEntryBecomesTheColumnsTheSetupProgramSplits) {
  tlvtest::ScratchFolder folder;
  const std::string text = std::string(kHeader) + R"(
[variables]
DataDir = '%InstallPath%\data'

[[files]]
source = "bin"
destination = "bin/tools/"
overwrite = "same-or-newer"
compare = "both"
shared = true
component = "Tools"

[[components]]
name = "Tools"
conditions = [ { any_exists = ['<System>\a.dll', '<System>\b.dll'] }, { any_missing = ['<Windows>\c.ini'] } ]

[[shortcuts]]
location = "program-group"
name = "Demo Writer"
target = '%InstallPath%\demo.exe'
arguments = "/new"
icon = '%InstallPath%\demo.exe'
icon_index = 1
show = "maximized"
hotkey = "Ctrl+Alt+D"

[[shortcuts]]
file = '<Desktop>\Demo.lnk'
target = '%InstallPath%\demo.exe'
shared = true

[[registry]]
root = "HKLM"
key = 'Software\Demo'
name = "Path"
value = '%InstallPath%'

[[registry]]
root = "HKCU"
key = 'Software\Demo'
name = "Flags"
type = "binary"
value = "01 ff 7A"

[[registry]]
root = "HKCU"
key = 'Software\Demo'
name = "List"
type = "multi-string"
value = ["one", "two"]

[[registry]]
root = "HKCU"
key = 'Software\Demo'
name = "Count"
type = "dword"
value = 42

[[ini]]
file = '<Windows>\demo.ini'
section = "Paths"
key = "Data"
value = '%DataDir%'
append = true

[[run]]
open = '%InstallPath%\readme.txt'
stage = "finish"
wait = false

[[run]]
program = '%InstallPath%\setup-helper.exe'
arguments = "/quiet"
stage = "uninstall"
window = "minimized"

[[dll_calls]]
dll = '%InstallPath%\demo.dll'
function = "DllRegisterServer"
stage = "before-wizard"
once = false

[[dll_calls]]
dll = '%InstallPath%\demo.dll'
function = "Configure"
arguments = ["a", "b"]
error_value = 0

[[associations]]
extension = ".dmo"
prog_id = "DemoWriter.Document"
content_type = "application/x-demo"
description = "Demo document"
command = '"%InstallPath%\demo.exe" "%1"'
icon = '%InstallPath%\demo.exe'
icon_index = 2

[requirements]
windows = "xp"
directx = "9.0"
administrator = true

[previous_install]
root = "HKLM"
key = 'Software\Demo'
value = "Path"
)";
  Diagnostics diagnostics;
  auto project = tlvtest::ParseProject(folder, text, diagnostics);
  // If any table were refused, nothing below would mean anything, so the test stops here.
  ASSERT_TRUE(project) << diagnostics.Format();
  const auto& group = project->fileGroups.at(0);
  // "bin/tools/" is relative, so it is put under %InstallPath%. Its forward slashes turn into
  // backslashes and the trailing slash is dropped.
  EXPECT_EQ(group.destination, "%InstallPath%\\bin\\tools");
  // "same-or-newer" maps to IfSameOrNewer, and "both" maps to FileTimeAndVersion on the next line.
  EXPECT_EQ(group.overwrite, tlv::OverwriteRule::IfSameOrNewer);
  EXPECT_EQ(group.compare, tlv::ComparisonBasis::FileTimeAndVersion);
  EXPECT_TRUE(group.shared);
  EXPECT_EQ(group.component, "Tools");
  // Each condition table becomes one string: "File", then 1 for any_exists or 0 for any_missing,
  // then its paths joined with '|'.
  EXPECT_EQ(project->components.at(0).conditions,
            (std::vector<std::string>{"File,1,<System>\\a.dll|<System>\\b.dll", "File,0,<Windows>\\c.ini"}));
  // A location plus a name builds the file path <Programs>\%ShortcutsGroup%\name.lnk. The second
  // shortcut gives its path directly. Unset fields stay as empty columns: "maximized" is written
  // as 3 and the default show as 1. Only the shared shortcut carries a ninth column, 1.
  EXPECT_EQ(project->shortcuts, (std::vector<std::string>{
      "<Programs>\\%ShortcutsGroup%\\Demo Writer.lnk,%InstallPath%\\demo.exe,/new,,%InstallPath%\\demo.exe,1,3,1604",
      "<Desktop>\\Demo.lnk,%InstallPath%\\demo.exe,,,,0,1,,1"}));
  // Roots are numbered, with HKLM as 2 and HKCU as 1. Types are numbered too: the default string
  // is 1, binary 3, multi-string 7 and dword 4. Spaces are taken out of the binary hex but its
  // letter case is kept ("01 ff 7A" becomes "01ff7A"). The list is joined with '|', and the
  // integer is written in decimal.
  EXPECT_EQ(project->registryValues, (std::vector<std::string>{
      "2,Software\\Demo,Path,1,%InstallPath%", "1,Software\\Demo,Flags,3,01ff7A",
      "1,Software\\Demo,List,7,one|two", "1,Software\\Demo,Count,4,42"}));
  // %DataDir% is kept as a reference and not expanded. append = true becomes the last column, 1.
  EXPECT_EQ(project->iniEntries, (std::vector<std::string>{"<Windows>\\demo.ini,Paths,Data,%DataDir%,1"}));
  // The stage names become numbers: "finish" is 12 and "uninstall" is -1, the two ends of the
  // range the StageOutOfRange case checks.
  EXPECT_EQ(project->programsToRun, (std::vector<std::string>{
      "open,%InstallPath%\\readme.txt,,12,0,1,0", "%InstallPath%\\setup-helper.exe,/quiet,,-1,1,1,1"}));
  // The arguments array is spread over two columns instead of being joined with '|' as the
  // registry list is. So the two records have different column counts.
  EXPECT_EQ(project->dllCalls, (std::vector<std::string>{
      "%InstallPath%\\demo.dll,DllRegisterServer,,,0,0", "%InstallPath%\\demo.dll,Configure,a,b,11,1,0"}));
  // The command keeps its own double quotes and %1 unchanged. The one association is split over
  // two literals only for line length.
  EXPECT_EQ(project->associations, (std::vector<std::string>{
      ".dmo,DemoWriter.Document,application/x-demo,Demo document,,\"%InstallPath%\\demo.exe\" \"%1\","
      "%InstallPath%\\demo.exe,2"}));
  ASSERT_TRUE(project->requirements);
  // "xp" is stored as the keyword "XP", so the spelling in the project file does not matter.
  EXPECT_EQ(project->requirements->minWindows, "XP");
  EXPECT_EQ(project->requirements->minDirectX, "9.0");
  EXPECT_TRUE(project->requirements->requireAdministrator);
  // Unlike registry records, this lookup keeps the root as the word "HKLM" and joins root, key and
  // value name with commas.
  EXPECT_EQ(project->product.previousInstallLookup, "HKLM,Software\\Demo,Path");
  // In the first test this switch was false, because that project had no shortcuts.
  EXPECT_TRUE(project->pages[8]) << "shortcuts bring the shortcuts page";
}

// One row of an error test. line is the line the single diagnostic must name. problem and fix must
// each occur inside the diagnostic's text. An empty string occurs in any text, so "" checks
// nothing: TomlSyntax checks only its fix and EntryUnknownKey only its problem.
struct BadProject {
  const char* name;
  std::string text;  // after the three header lines
  int line;
  const char* problem;
  const char* fix;
};

// googletest finds this through argument-dependent lookup and prints just the case name. Without
// it, googletest would print the struct's raw bytes.
void PrintTo(const BadProject& bad, std::ostream* out) { *out << bad.name; }

// The project `text` is refused with exactly the one mistake `bad` describes.
void ExpectTheMistake(const std::string& text, const BadProject& bad) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  auto project = tlvtest::ParseProject(folder, text, diagnostics);
  // EXPECT rather than ASSERT, so the checks below still run and show which diagnostic came
  // instead.
  EXPECT_FALSE(project);
  // Exactly one: a second diagnostic would mean the mistake also set off errors that follow from
  // it.
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.Format();
  const tlvbuild::Diagnostic& found = diagnostics.list()[0];
  // The diagnostic must name the project file by the same path the scratch folder gives for
  // project.toml.
  EXPECT_EQ(found.where.file, folder.Path("project.toml"));
  EXPECT_EQ(found.where.line, bad.line) << diagnostics.Format();
  // Matched as substrings, so the rest of the wording can change without breaking the case.
  EXPECT_NE(found.problem.find(bad.problem), std::string::npos) << diagnostics.Format();
  EXPECT_NE(found.fix.find(bad.fix), std::string::npos) << diagnostics.Format();
}

// Holds no state; each row is one BadProject.
class ProjectFileErrors : public testing::TestWithParam<BadProject> {};

TEST_P(ProjectFileErrors, NameTheLineAndSayHowToFixIt) {
  ExpectTheMistake(std::string(kHeader) + GetParam().text, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    EachKindOfMistake, ProjectFileErrors,
    testing::Values(
        BadProject{"UnknownKey", "nmae = \"x\"\n", 4, "unknown key \"nmae\"", "Did you mean \"name\"?"},
        BadProject{"WrongType", "[[files]]\nsource = 5\n", 5, "value of the wrong kind", "Write it as a string or an array of strings"},
        BadProject{"TomlSyntax", "title = [1,\n", 4, "", "Fix the TOML syntax"},
        BadProject{"UnterminatedString", "title = \"unterminated\n", 4, "a string is not closed on its line",
                   "on the same line"},
        BadProject{"PathInDoubleQuotes", "[variables]\nTools = \"C:\\Program Files\\Tools\"\n", 5,
                   "starts an escape sequence", "single quotes"},
        BadProject{"StageOutOfRange", "[[run]]\nprogram = 'x.exe'\nstage = 13\n", 6, "outside -1 to 12",
                   "Choose a number"},
        BadProject{"StageOfPageWithoutTemplate", "[[run]]\nprogram = 'x.exe'\nstage = 6\n", 6,
                   "page 5, which the wizard never shows", "by page name"},
        BadProject{"CommaInRegistryKey", "[[registry]]\nroot = \"HKLM\"\nkey = 'Software\\A,B'\n", 6, "holds a comma",
                   "Remove the comma"},
        BadProject{"CommaInDestination", "[[files]]\nsource = \"f\"\ndestination = 'a,b'\n", 6, "holds a comma",
                   "Remove the comma"},
        BadProject{"MisspeltWord", "[[files]]\nsource = \"f\"\noverwrite = \"newr\"\n", 6, "not one of the choices",
                   "Did you mean \"newer\"?"},
        BadProject{"UnknownVariable", "[[files]]\nsource = \"f\"\ndestination = '%InstalPath%\\bin'\n", 6,
                   "%InstalPath%, which is no variable", "[variables]"},
        BadProject{"UnknownMacro", "[[files]]\nsource = \"f\"\ndestination = '<ProgramFile>\\x'\n", 6,
                   "<ProgramFile>, which is no folder macro (did you mean <ProgramFiles>?)", "fix the spelling"},
        BadProject{"MacroNothingLike", "[[files]]\nsource = \"f\"\ndestination = '<Nowhere>\\x'\n", 6,
                   "the folder macros are <AppData> <CommonAppData>", "fix the spelling"},
        BadProject{"UndeclaredComponent", "[[files]]\nsource = \"f\"\ncomponent = \"Help\"\n", 4,
                   "\"Help\" is not declared", "[[components]]"},
        BadProject{"UnknownLanguage", "[languages]\nlist = [\"en\", \"xx\"]\n", 5, "unknown language \"xx\"",
                   "two-letter code"},
        BadProject{"UnknownText", "[texts.en.welcome]\ntitel = \"x\"\n", 5, "unknown text \"titel\"",
                   "Did you mean \"title\"?"},
        BadProject{"ShortcutWithTwoPaths",
                   "[[shortcuts]]\nfile = 'a.lnk'\nlocation = \"desktop\"\nname = \"x\"\ntarget = 'x.exe'\n", 5,
                   "either \"file\" or \"location\"", "location = \"program-group\""},
        BadProject{"BadHotKey", "[[shortcuts]]\nfile = 'a.lnk'\ntarget = 'x.exe'\nhotkey = \"Ctrl\"\n", 7,
                   "is no hot key", "Ctrl+Alt+D"},
        BadProject{"BadColour", "[look]\npage_colour = \"blue\"\n", 5, "which is no colour", "#RRGGBB"},
        BadProject{"UninstallerNoProgram", "uninstaller = \"remove.bat\"\n", 4, "does not end in .exe",
                   "uninstall.exe"},
        BadProject{"BackgroundWithoutGradient", "[[background.texts]]\ntext = \"Hi\"\n", 4, "need the background window",
                   "gradient"},
        BadProject{"OddBinaryData", "[[registry]]\nroot = \"HKCU\"\nkey = 'K'\ntype = \"binary\"\nvalue = \"0ff\"\n", 8,
                   "pairs of hexadecimal digits", "value = \"01 ff 7a\""},
        BadProject{"SigningCertificateWithoutKey", "[sign]\ncertificate = 'cert.pem'\n", 5,
                   "a certificate without its key", "Give both"},
        BadProject{"SigningPasswordInTheProject", "[sign]\npkcs12 = 'a.pfx'\npassword = \"secret\"\n", 6,
                   "does not belong in the project file", "password_env"},
        BadProject{"BrandingVersionNotNumbers", "[branding]\nversion = \"v2\"\n", 5, "is not numbers and dots",
                   "2.5.0.1"},
        BadProject{"EntryPublisherWithComma", "[uninstall_entry]\npublisher = \"Demo, Inc.\"\n", 5,
                   "holds a comma", "Remove the comma"},
        BadProject{"BrandingCompanyWithCommaForTheEntry", "[branding]\ncompany = \"Demo, Inc.\"\n", 5,
                   "cannot carry", "publisher = \"Demo Ltd\""},
        BadProject{"EntryIconUnknownVariable", "[uninstall_entry]\nicon = '%AppDir%\\demo.exe'\n", 5,
                   "%AppDir%", "[variables]"},
        BadProject{"EntryUnknownKey", "[uninstall_entry]\nhelp_link = \"x\"\n", 5, "unknown key", ""},
        BadProject{"UnencodableText", "[variables]\nGreeting = \"\xD0\x93\xD0\xBE\"\n", 5,
                   "has no place in code page 1252", "code page"}),
    [](const testing::TestParamInfo<BadProject>& info) { return std::string(info.param.name); });

// The releases since Vista are keywords of their own, in the spelling the setup program compares.
TEST(ProjectFile, WindowsReleasesSinceVistaAreKeywords) {
  // Each pair is the spelling written in the project and the keyword stored. Only "vista" changes,
  // to "Vista".
  const std::pair<const char*, const char*> cases[] = {{"vista", "Vista"}, {"7", "7"}, {"8", "8"}, {"8.1", "8.1"},
                                                       {"10", "10"}};
  for (const auto& [written, keyword] : cases) {
    // A fresh folder for each release, so no project file is left over from the one before.
    tlvtest::ScratchFolder folder;
    Diagnostics diagnostics;
    auto project = tlvtest::ParseProject(
        folder, std::string(kHeader) + "[requirements]\nwindows = \"" + written + "\"\n", diagnostics);
    // Printing the spelling tells which release failed. The ASSERT ends the whole test at the
    // first failure.
    ASSERT_TRUE(project && project->requirements) << written << "\n" << diagnostics.Format();
    EXPECT_EQ(project->requirements->minWindows, keyword);
  }
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  // "11" is not a keyword, so it is refused. The fix must list "8.1", "10", "NT" in that order.
  EXPECT_FALSE(tlvtest::ParseProject(folder, std::string(kHeader) + "[requirements]\nwindows = \"11\"\n", diagnostics));
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.Format();
  EXPECT_NE(diagnostics.list()[0].fix.find("\"8.1\", \"10\", \"NT\""), std::string::npos) << diagnostics.Format();
}

// The Add/Remove Programs values travel as registry records into the key the setup program registers
// the uninstaller in; [branding] fills what [uninstall_entry] leaves out.
TEST(ProjectFile, TheUninstallEntryBecomesRegistryRecordsOfTheUninstallKey) {
  // Root 2, as HKLM was numbered in the registry records above. The key ends in short_name, and
  // the trailing comma lets each record add name, type and value.
  const std::string key = "2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DemoWriter,";
  // tables is appended after the header, and bytes is the installed size handed to
  // UninstallEntryRecords. records is compared as an ordered list, so the order in which records
  // are made is part of the rule.
  struct Case {
    const char* name;
    std::string tables;
    std::uint64_t bytes;
    std::vector<std::string> records;
  } cases[] = {
      {"Defaults", "", 1,
       {key + "DisplayIcon,1,%InstallPath%\\%UninstallerFileName%", key + "InstallLocation,1,%InstallPath%",
        key + "QuietUninstallString,1,\"%InstallPath%\\%UninstallerFileName%\" /S",
        key + "EstimatedSize,4,1", key + "NoModify,4,1", key + "NoRepair,4,1"}},
      {"FromBranding", "[branding]\nversion = \"2.5.1\"\ncompany = \"Demo Ltd\"\n", 2048,
       {key + "DisplayVersion,1,2.5.1", key + "Publisher,1,Demo Ltd",
        key + "DisplayIcon,1,%InstallPath%\\%UninstallerFileName%", key + "InstallLocation,1,%InstallPath%",
        key + "QuietUninstallString,1,\"%InstallPath%\\%UninstallerFileName%\" /S",
        key + "EstimatedSize,4,2", key + "NoModify,4,1", key + "NoRepair,4,1"}},
      {"OwnKeysWin", "[branding]\nversion = \"2.5\"\ncompany = \"Demo, Inc.\"\n"
                     "[uninstall_entry]\npublisher = \"Demo Inc.\"\nversion = \"2.5 beta\"\n"
                     "url = \"https://example.com/demo\"\nicon = '%InstallPath%\\demo.exe'\n",
       5000000000000ull,
       {key + "DisplayVersion,1,2.5 beta", key + "Publisher,1,Demo Inc.", key + "DisplayIcon,1,%InstallPath%\\demo.exe",
        key + "InstallLocation,1,%InstallPath%", key + "URLInfoAbout,1,https://example.com/demo",
        key + "QuietUninstallString,1,\"%InstallPath%\\%UninstallerFileName%\" /S",
        key + "EstimatedSize,4,4294967295", key + "NoModify,4,1", key + "NoRepair,4,1"}},
      {"NoUninstaller", "uninstaller = false\n[branding]\ncompany = \"Demo, Inc.\"\n", 1, {}},
  };
  // The expected sizes show how EstimatedSize is worked out. 1 byte gives 1, and 2048 gives 2.
  // 5000000000000 bytes would be about 4.9 billion, so it is held at 4294967295, the largest
  // 32-bit value. OwnKeysWin shows [uninstall_entry] values replacing those from [branding], so
  // the branding company's comma is no error there. NoUninstaller yields no records at all, comma
  // or not.
  for (const Case& test : cases) {
    tlvtest::ScratchFolder folder;
    Diagnostics diagnostics;
    auto project = tlvtest::ParseProject(folder, std::string(kHeader) + test.tables, diagnostics);
    ASSERT_TRUE(project) << test.name << "\n" << diagnostics.Format();
    // Only EstimatedSize depends on the size argument; every other record comes from the project.
    EXPECT_EQ(tlvbuild::UninstallEntryRecords(*project, test.bytes), test.records) << test.name;
  }
}

// install_scope decides the hive of the Add/Remove Programs entry, the folders the shortcut locations
// name, and the administrator demand; without it, a project builds what it built before the key existed.
TEST(ProjectFile, TheInstallScopeChoosesHiveFoldersAndAdministrator) {
  // One shortcut at each location, so the folder macro each one gets can be compared by scope.
  const std::string shortcuts =
      "[[shortcuts]]\nlocation = \"program-group\"\nname = \"Demo\"\ntarget = 'd.exe'\n"
      "[[shortcuts]]\nlocation = \"desktop\"\nname = \"Demo\"\ntarget = 'd.exe'\n"
      "[[shortcuts]]\nlocation = \"start-menu\"\nname = \"Demo\"\ntarget = 'd.exe'\n"
      "[[shortcuts]]\nlocation = \"quick-launch\"\nname = \"Demo\"\ntarget = 'd.exe'\n";
  // The case with an empty scope leaves install_scope out, covering projects without the key.
  // <QuickLaunch> is the same in every scope; the other locations switch to their Common folders
  // only for per-machine.
  const struct {
    const char* scope;
    const char* installPath;
    bool perUserFlag;
    std::optional<bool> administrator;  // unset: no requirements record
    const char* entryRoot;
    std::vector<std::string> shortcutFiles;
  } cases[] = {
      {"", "<ProgramFiles>", false, std::nullopt, "2",
       {"<Programs>\\%ShortcutsGroup%\\Demo.lnk", "<Desktop>\\Demo.lnk", "<StartMenu>\\Demo.lnk",
        "<QuickLaunch>\\Demo.lnk"}},
      {"per-machine", "<ProgramFiles>", false, true, "2",
       {"<CommonPrograms>\\%ShortcutsGroup%\\Demo.lnk", "<CommonDesktop>\\Demo.lnk", "<CommonStartMenu>\\Demo.lnk",
        "<QuickLaunch>\\Demo.lnk"}},
      {"per-user", "<AppData>", true, std::nullopt, "1",
       {"<Programs>\\%ShortcutsGroup%\\Demo.lnk", "<Desktop>\\Demo.lnk", "<StartMenu>\\Demo.lnk",
        "<QuickLaunch>\\Demo.lnk"}},
  };
  for (const auto& test : cases) {
    tlvtest::ScratchFolder folder;
    Diagnostics diagnostics;
    // The header is built here because the install folder changes with the scope: a per-user
    // project under <ProgramFiles> would be refused.
    std::string text = "name = \"Demo Writer 1.0\"\nshort_name = \"DemoWriter\"\ninstall_path = '" +
                       std::string(test.installPath) + "\\Demo Writer'\n";
    if (*test.scope) text += "install_scope = \"" + std::string(test.scope) + "\"\n";
    auto project = tlvtest::ParseProject(folder, text + shortcuts, diagnostics);
    ASSERT_TRUE(project) << test.scope << "\n" << diagnostics.Format();
    EXPECT_EQ((project->product.installFlags & tlv::kInstallPerUser) != 0, test.perUserFlag) << test.scope;
    ASSERT_EQ(project->requirements.has_value(), test.administrator.has_value()) << test.scope;
    if (test.administrator) {
      EXPECT_EQ(project->requirements->requireAdministrator, *test.administrator);
    }
    std::vector<std::string> files;
    // Keeps only the first column of each shortcut record, which is its file path.
    for (const std::string& columns : project->shortcuts) files.push_back(columns.substr(0, columns.find(',')));
    EXPECT_EQ(files, test.shortcutFiles) << test.scope;
    // substr(0, 2) is the root digit and its comma, so each record must sit in HKLM (2) or HKCU
    // (1).
    for (const std::string& record : tlvbuild::UninstallEntryRecords(*project, 1)) {
      EXPECT_EQ(record.substr(0, 2), std::string(test.entryRoot) + ",") << test.scope << ": " << record;
    }
  }
  // A per-machine project keeps the rest of its requirements and gains the administrator.
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  // Declares install_scope alongside an existing [requirements] table to check the two are merged.
  auto project = tlvtest::ParseProject(
      folder, std::string(kHeader) + "install_scope = \"per-machine\"\n[requirements]\nwindows = \"XP\"\n", diagnostics);
  // The scope adds the administrator demand to the table instead of replacing it, so minWindows
  // survives.
  ASSERT_TRUE(project && project->requirements) << diagnostics.Format();
  EXPECT_EQ(project->requirements->minWindows, "XP");
  EXPECT_TRUE(project->requirements->requireAdministrator);
}

// What a per-user project may not write: each place of the whole machine is refused where it is written,
// also behind a variable, with the user's own folder to use instead where there is one.
const char kPerUserHeader[] =
    "name = \"Demo Writer 1.0\"\n"
    "short_name = \"DemoWriter\"\n"
    "install_path = '<AppData>\\Demo Writer'\n"
    "install_scope = \"per-user\"\n";

// Holds no state; its rows are read against a per-user header.
class PerUserProjectErrors : public testing::TestWithParam<BadProject> {};

// A case whose text starts with its own names brings its own header.
TEST_P(PerUserProjectErrors, NameThePlaceAndTheUsersOwn) {
  const BadProject& bad = GetParam();
  ExpectTheMistake(bad.text.rfind("name =", 0) == 0 ? bad.text : kPerUserHeader + bad.text, bad);
}

INSTANTIATE_TEST_SUITE_P(
    EachMachinePlace, PerUserProjectErrors,
    testing::Values(
        BadProject{"IntoProgramFiles", std::string(kHeader) + "install_scope = \"per-user\"\n", 3,
                   "writes into <ProgramFiles>", "<AppData>"},
        BadProject{"MisspeltScope", "name = \"A\"\nshort_name = \"A\"\ninstall_path = '<AppData>\\A'\n"
                                    "install_scope = \"per-usr\"\n",
                   4, "not one of the choices", "Did you mean \"per-user\"?"},
        BadProject{"FilesIntoCommonFiles", "[[files]]\nsource = \"f\"\ndestination = '<CommonFiles>\\Demo'\n", 7,
                   "writes into <CommonFiles>", "install_scope = \"per-machine\""},
        BadProject{"FilesBehindAVariable",
                   "[variables]\nShared = '<CommonAppData>\\Demo'\n[[files]]\nsource = \"f\"\ndestination = '%Shared%\\x'\n",
                   9, "writes into <CommonAppData>", "<AppData>"},
        BadProject{"CommonDesktopLocation",
                   "[[shortcuts]]\nlocation = \"common-desktop\"\nname = \"Demo\"\ntarget = 'd.exe'\n", 6,
                   "cannot put a shortcut on the common desktop", "location = \"desktop\""},
        BadProject{"ShortcutFileInCommonPrograms",
                   "[[shortcuts]]\nfile = '<CommonPrograms>\\Demo\\Demo.lnk'\ntarget = 'd.exe'\n", 6,
                   "writes into <CommonPrograms>", "<Programs>"},
        BadProject{"MachineRegistry", "[[registry]]\nroot = \"HKLM\"\nkey = 'Software\\Demo'\n", 6,
                   "writes only to HKCU; HKLM needs administrator rights", "root = \"HKCU\""},
        BadProject{"IniInWindows", "[[ini]]\nfile = '<Windows>\\demo.ini'\nsection = \"S\"\n", 6,
                   "writes into <Windows>", "Leave it out"},
        BadProject{"FileType", "[[associations]]\nextension = \".dmo\"\nprog_id = \"Demo.Doc\"\n", 6,
                   "cannot register file types", "Software\\Classes"},
        BadProject{"AdministratorDemanded", "[requirements]\nadministrator = true\n", 6,
                   "runs without administrator rights", "Remove administrator = true"}),
    [](const testing::TestParamInfo<BadProject>& info) { return std::string(info.param.name); });

// The message must quote the path as the user typed it, without mentioning the variable it
// becomes.
TEST(ProjectFile, ARelativeInstallPathIsNamedAsWritten) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  // Single quotes keep the backslash, so the path stays the relative 'Demo\App'.
  auto project = tlvtest::ParseProject(folder, "name = \"A\"\nshort_name = \"A\"\ninstall_path = 'Demo\\App'\n",
                                       diagnostics);
  EXPECT_FALSE(project);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.Format();
  const std::string& problem = diagnostics.list()[0].problem;
  EXPECT_NE(problem.find("\"Demo\\App\" is relative"), std::string::npos) << problem;
  EXPECT_EQ(problem.find("%InstallPath%"), std::string::npos) << problem;
}

// The parser keeps going after each mistake, so one run reports all of them. Only their number is
// checked here.
TEST(ProjectFile, ReportsEveryMistakeAtOnce) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  auto project = tlvtest::ParseProject(
      folder, "short_name = \"A,B\"\ninstall_path = 'C:\\App'\nshortcut = 1\n[[run]]\nprogram = 'x'\nstage = 99\n",
      diagnostics);
  EXPECT_FALSE(project);
  // No name, a comma in the short name, an unknown key, a stage out of range.
  EXPECT_EQ(diagnostics.size(), 4u) << diagnostics.Format();
}

// These three spellings name one instant: a UTC time, the same moment written one hour ahead with
// +01:00, and a bare integer. All must equal kFixedTime, and words that are no time give nothing.
TEST(ProjectFile, FileTimesParseAsUtc) {
  EXPECT_EQ(tlvbuild::ParseFileTime("2024-01-01T00:00:00Z"), tlvtest::kFixedTime);
  EXPECT_EQ(tlvbuild::ParseFileTime("2024-01-01T01:00:00+01:00"), tlvtest::kFixedTime);
  EXPECT_EQ(tlvbuild::ParseFileTime("1704067200"), tlvtest::kFixedTime);
  EXPECT_FALSE(tlvbuild::ParseFileTime("yesterday"));
}

}  // namespace
