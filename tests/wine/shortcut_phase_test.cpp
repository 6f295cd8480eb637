// The shortcut phase against the real shell link object: links of every kind, read back field by field,
// the user's kind choices, the defaults of empty columns, shared links, the log lines and the questions.
#include "install/shortcut_phase.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "install/install_state.h"
#include "log/install_log.h"
#include "package/column_records.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/variables.h"
#include "support/box_answerer.h"
#include "support/test_files.h"
#include "support/worker_state.h"
#include "system/shared_count.h"

namespace {

const char kCaption[] = "Tool Setup";
// The same registry key that ChangeSharedCount keeps its counts under, read here to check the
// shared link's count.
const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// Deletes depth-first: files are removed first, then subfolders, then the folder itself; for a
// missing path the search finds nothing and RemoveDirectoryA simply fails.
void RemoveTree(const std::string& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &found);
  // FindNextFileA ends the loop when it returns FALSE; an invalid search handle skips the loop
  // entirely.
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path + "\\" + name);
    else DeleteFileA((path + "\\" + name).c_str());
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  RemoveDirectoryA(path.c_str());
}

// "target|arguments|working folder|icon file,index|show command|hot key", or the failing step.
std::string ReadLink(const std::string& path) {
  IShellLinkA* link = nullptr;
  // Without a link object nothing can be read, so the failing step is returned as the text.
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, (void**)&link))) {
    return "<no shell link object>";
  }
  IPersistFile* file = nullptr;
  link->QueryInterface(IID_IPersistFile, (void**)&file);
  WCHAR wide[MAX_PATH];
  MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
  // Load is only tried when the IPersistFile interface was obtained.
  bool loaded = file && SUCCEEDED(file->Load(wide, STGM_READ));
  char target[MAX_PATH] = "", arguments[MAX_PATH] = "", folder[MAX_PATH] = "", icon[MAX_PATH] = "";
  // Starting values that a getter leaves in place if it writes nothing.
  int icon_index = -1, show = -1;
  WORD hot_key = 0xFFFF;
  if (loaded) {
    link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetArguments(arguments, MAX_PATH);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetIconLocation(icon, MAX_PATH, &icon_index);
    link->GetHotkey(&hot_key);
    // Wine's link object writes the show command but does not read it back: it is taken from the
    // file's header.
    std::string header = ReadWholeFile(path);
    // The show command is the four bytes at offset 0x3C; a file shorter than 0x40 bytes keeps -1.
    if (header.size() >= 0x40) memcpy(&show, header.data() + 0x3C, sizeof(show));
  }
  if (file) file->Release();
  link->Release();
  if (!loaded) return "<not loaded>";
  char text[4 * MAX_PATH + 64];
  // The hot key is printed in hex without leading zeros, so a hot key of 0x0654 reads back as
  // 0x654.
  wsprintfA(text, "%s|%s|%s|%s,%d|%d|0x%X", target, arguments, folder, icon, icon_index, show, hot_key);
  return text;
}

std::vector<std::string> LoggedLines() {
  std::vector<std::string> lines;
  // Entries before index 4 are left out, so the tests compare only the lines after them.
  for (int i = 4; i < g_log.install_log.Count(); ++i) lines.push_back(g_log.install_log.Get(i));
  return lines;
}

class ShortcutPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // COM must be set up on this thread for CoCreateInstance in ReadLink.
    CoInitialize(nullptr);
    base_ = TempFolder() + "\\tlv_lnk";
    app_ = base_ + "\\App";
    // Clears leftovers of an earlier run before the folders are made again.
    RemoveTree(base_);
    CreateDirectoryA(base_.c_str(), nullptr);
    CreateDirectoryA(app_.c_str(), nullptr);
    std::ofstream(app_ + "\\tool.exe") << "program";
    // Each folder macro points at a folder under the test folder, so every link lands where
    // ReadLink and Exists look.
    const std::pair<int, const char*> macros[] = {{kProgramsMacro, "Programs"},
                                                  {kDesktopMacro, "Desktop"},
                                                  {kCommonDesktopMacro, "Common Desktop"},
                                                  {kQuickLaunchMacro, "Quick Launch"},
                                                  {kAppDataMacro, "AppData"}};
    g_package.folder_macro_paths.Create(8);
    for (const auto& macro : macros) {
      std::string folder = base_ + "\\" + macro.second;
      CreateDirectoryA(folder.c_str(), nullptr);
      g_package.folder_macro_paths.Set(macro.first, folder.c_str());
    }
    // The records refer to these variables, which are expanded when the links are made.
    SetVariable("%ShortcutsGroup%", "Tool");
    SetVariable("%InstallPath%", app_.c_str());
    g_package.shortcuts.Create(4);
    // Every kind of shortcut is chosen unless a test clears a choice.
    for (uint8_t& create : g_package.create_shortcuts) create = 1;
    // Message 27 is the question asked when a link cannot be made; its %s takes the link's path.
    SetUpPhaseState(kCaption, {{27, "Error creating shortcut '%s'.  \nContinue?"}});
  }
  void TearDown() override {
    TearDownPhaseState();
    g_package.shortcuts.Destroy();
    g_package.folder_macro_paths.Destroy();
    g_package.variable_names.Destroy();
    g_package.variable_values.Destroy();
    RemoveTree(base_);
    CoUninitialize();
  }
  void SetRecords(const std::vector<std::string>& records) {
    g_package.shortcuts.Clear();
    for (const std::string& record : records) g_package.shortcuts.Append(record.c_str());
  }
  std::string base_, app_;
  // A null watcher stands for a run with no page to report to.
  WorkerWatcher* const silent_ = nullptr;  // nobody watches, as in a silent run
};

TEST_F(ShortcutPhaseTest, LinksOfEveryKindKeepTheirColumns) {
  const std::string exe = app_ + "\\tool.exe";
  struct Case {
    const char* record;
    const char* link;  // below the test folder
    std::string fields;
  };
  const Case cases[] = {
      {"<Programs>\\%ShortcutsGroup%\\Tool.lnk,%InstallPath%\\tool.exe,-x \"a b\",C:\\Work\\,"
       "%InstallPath%\\tool.exe,2,3,0x0654,0",
       "\\Programs\\Tool\\Tool.lnk", exe + "|-x \"a b\"|C:\\Work|" + exe + ",2|3|0x654"},
      // Empty columns: the install folder to work in, a normal window, no icon and no hot key.
      {"<Desktop>\\Tool.lnk,%InstallPath%\\tool.exe", "\\Desktop\\Tool.lnk", exe + "||" + app_ + "|,0|1|0x0"},
      // A hot key with an empty low word is none.
      {"<QuickLaunch>\\Tool.lnk,%InstallPath%\\tool.exe,/q,%InstallPath%\\bin/,,,7,0x10000",
       "\\Quick Launch\\Tool.lnk", exe + "|/q|" + app_ + "\\bin|,0|7|0x0"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(c.record);
  SetRecords(records);

  ASSERT_TRUE(InstallShortcuts(silent_));
  for (const Case& c : cases) EXPECT_EQ(ReadLink(base_ + c.link), c.fields) << c.record;
  // The created group folder is logged with "a," before the links, and each link follows with "h,"
  // in record order; the install log and the rollback log must hold the same lines.
  const std::string body = "a," + base_ + "\\Programs\\Tool\n" + "h," + base_ + cases[0].link + "\n" + "h," +
                           base_ + cases[1].link + "\n" + "h," + base_ + cases[2].link + "\n";
  std::string logged;
  for (const std::string& line : LoggedLines()) logged += line;
  EXPECT_EQ(logged, body);
  EXPECT_EQ(ReadRollbackLogBody(), body);
  // A run without failures leaves no_errors at 1.
  EXPECT_EQ(g_install.no_errors, 1);
}

TEST_F(ShortcutPhaseTest, ClearedChoicesSkipOnlyTheirKinds) {
  // The kind words are found in any letter case, and <CommonDesktop> is a Desktop shortcut.
  SetRecords({"<Programs>\\%shortcutsgroup%\\G.lnk,x.exe", "<DESKTOP>\\D.lnk,x.exe",
              "<CommonDesktop>\\C.lnk,x.exe", "<QuickLaunch>\\Q.lnk,x.exe", "<AppData>\\Other.lnk,x.exe"});
  const std::string links[] = {"\\Programs\\Tool\\G.lnk", "\\Desktop\\D.lnk", "\\Common Desktop\\C.lnk",
                               "\\Quick Launch\\Q.lnk", "\\AppData\\Other.lnk"};
  struct Case {
    uint8_t group, desktop, quick_launch;
    const char* made;  // per link: 1 created
  };
  // The letters follow the order of the links; the AppData link belongs to no kind and is always
  // made. For example, {1,0,1} gives "10011": the group, Quick Launch and the other link.
  const Case cases[] = {{0, 0, 0, "00001"}, {1, 0, 1, "10011"}, {0, 1, 0, "01101"}};
  for (const Case& c : cases) {
    g_package.create_shortcuts[kGroupShortcuts] = c.group;
    g_package.create_shortcuts[kDesktopShortcuts] = c.desktop;
    g_package.create_shortcuts[kQuickLaunchShortcuts] = c.quick_launch;
    // The links of the previous pass are removed so that each pass shows only what it made itself.
    for (const std::string& link : links) DeleteFileA((base_ + link).c_str());
    ASSERT_TRUE(InstallShortcuts(silent_));
    std::string made;
    for (const std::string& link : links) made += Exists(base_ + link) ? '1' : '0';
    EXPECT_EQ(made, c.made) << int(c.group) << int(c.desktop) << int(c.quick_launch);
  }
}

TEST_F(ShortcutPhaseTest, SharedLinksAreCountedAndLinksThatWereThereStayOnRollback) {
  const std::string old_link = base_ + "\\Desktop\\Old.lnk", shared = base_ + "\\Desktop\\Shared.lnk";
  std::ofstream(old_link) << "an older link";
  // Old.lnk already exists, and the ninth column set to 1 marks Shared.lnk as shared.
  SetRecords({"<Desktop>\\Old.lnk,%InstallPath%\\tool.exe", "<Desktop>\\Shared.lnk,x.exe,,,,,,,1"});

  ASSERT_TRUE(InstallShortcuts(silent_));
  EXPECT_EQ(ReadLink(old_link).substr(0, app_.size()), app_);  // overwritten
  // The overwritten link is logged with "h," only in the install log, so a rollback leaves it in
  // place; the shared link is logged with "g," in both logs.
  EXPECT_EQ(LoggedLines(), (std::vector<std::string>{"h," + old_link + "\n", "g," + shared + "\n"}));
  EXPECT_EQ(ReadRollbackLogBody(), "g," + shared + "\n");
  DWORD count = 0, size = sizeof(count);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_QUERY_VALUE, &key), 0);
  EXPECT_EQ(RegQueryValueExA(key, shared.c_str(), nullptr, nullptr, (BYTE*)&count, &size), 0);
  RegCloseKey(key);
  EXPECT_EQ(count, 1u);
  // Releasing the count removes the registry value again, so later runs start without it.
  ChangeSharedCount(shared.c_str(), true);
}

TEST_F(ShortcutPhaseTest, ALinkThatCannotBeMadeIsAQuestion) {
  // A folder where the link should go makes the save fail; a line break would break the log's line.
  const std::string busy = base_ + "\\Desktop\\Busy.lnk";
  CreateDirectoryA(busy.c_str(), nullptr);
  SetVariable("%Odd%", "a\nb");
  SetRecords({"<Desktop>\\Busy.lnk,x.exe", "<Desktop>\\%Odd%.lnk,x.exe", "<Desktop>\\Next.lnk,x.exe"});
  const std::string next = base_ + "\\Desktop\\Next.lnk";
  struct Case {
    int answer;
    bool go_on;
    int boxes;  // questions asked before the phase ended
  };
  // With IDYES both failing links are asked about and Next.lnk is made; with IDNO the phase stops
  // after the first question.
  for (const Case& c : {Case{IDYES, true, 2}, Case{IDNO, false, 1}}) {
    DeleteFileA(next.c_str());
    g_install.no_errors = 1;
    BoxAnswerer answerer(kCaption, c.answer);
    EXPECT_EQ(InstallShortcuts(silent_), c.go_on);
    std::string text = answerer.Text();
    // rfind from position 0 checks that the first question, ending in ';', is about the busy link.
    EXPECT_EQ(text.rfind("Error creating shortcut '" + busy + "'.  \nContinue?;", 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), ';'), c.boxes) << text;
    EXPECT_EQ(Exists(next), c.go_on);
    // Any failed link clears no_errors, even when the user chooses to go on.
    EXPECT_EQ(g_install.no_errors, 0);
  }
  // Neither failing link adds a log line, so any line logged can only be the one for Next.lnk.
  for (const std::string& line : LoggedLines()) EXPECT_EQ(line, "h," + next + "\n");
}

}  // namespace
