// A failed installation is rolled back from its rollback log, last line first and without a question:
// what the installation added goes, what was there before stays, files in use go at the next restart,
// and a damaged log undoes nothing.
#include "uninstall/rollback.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "install/install_state.h"
#include "log/install_log.h"
#include "support/box_answerer.h"
#include "support/test_files.h"
#include "support/test_registry.h"
#include "support/worker_state.h"
#include "system/registry_delete.h"
#include "system/shared_count.h"
#include "system/worker_control.h"
#include "uninstall/folder_delete.h"
#include "uninstall/uninstall_state.h"

namespace {

const uint32_t kCurrentUser = 0x80000001;
const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

std::vector<std::string> Items(const StringList& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Count(); ++i) items.push_back(list.Get(i));
  return items;
}

class RollbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TempFolder() + "\\tlv_rollback";
    DeleteFolderTree(root_.c_str());
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
    ASSERT_TRUE(SetUpWorkerState());
    g_worker.uninstall_done_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_uninstall.pending_deletions.Clear();
    g_uninstall.leftover_folders.Clear();
  }
  void TearDown() override {
    TearDownWorkerState();
    DeleteFolderTree(root_.c_str());
    CloseHandle(g_worker.uninstall_done_event);
    g_worker.uninstall_done_event = nullptr;
    g_install.reboot_targets.Destroy();
  }
  std::string Path(const std::string& name) { return root_ + "\\" + name; }
  void MakeFolder(const std::string& name) { ASSERT_TRUE(CreateDirectoryA(Path(name).c_str(), nullptr)); }
  void MakeFile(const std::string& name) { std::ofstream(Path(name)) << "data"; }
  // As the install phases log: a line that changes nothing new is kept in memory only.
  void Log(char kind, const std::string& text, bool write = true) {
    LogLine(g_log.rollback_log, kind, text.c_str(), write, false);
  }
  bool IsDone() { return IsEventSet(g_worker.uninstall_done_event); }

  std::string root_;
};

TEST_F(RollbackTest, UndoesWhatTheInstallationAddedAndKeepsWhatWasThere) {
  // Before the installation: a folder with the user's files, one of them another product's shared
  // file, and a registry value.
  MakeFolder("kept");
  MakeFile("kept\\old.dll");
  MakeFile("kept\\common.dll");
  ChangeSharedCount(Path("kept\\common.dll").c_str(), false);
  SetValue("Software\\TlvKept", "Old");
  std::string output = Path("launched.txt");
  HMODULE component = LoadLibraryA((ProgramFolder() + "\\tlvcomponent.dll").c_str());
  ASSERT_NE(component, nullptr);
  char* calls = (char*)GetProcAddress(component, "calls");
  calls[0] = 0;

  ASSERT_TRUE(CreateRollbackLog());
  std::string log_path = g_log.rollback_log_path;
  Log(kLogFolder, Path("app"));
  MakeFolder("app");
  Log(kLogFolder, Path("app\\sub"));
  MakeFolder("app\\sub");
  Log(kLogFile, Path("app\\one.txt"));
  MakeFile("app\\one.txt");
  Log(kLogFile, Path("app\\sub\\two.txt"));
  MakeFile("app\\sub\\two.txt");
  SetFileAttributesA(Path("app\\sub\\two.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  Log(kLogSharedFile, Path("app\\shared.dll"));
  MakeFile("app\\shared.dll");
  ChangeSharedCount(Path("app\\shared.dll").c_str(), false);
  Log(kLogFolder, Path("kept"));  // folder lines always reach the rollback log
  Log(kLogFile, Path("kept\\old.dll"), false);
  Log(kLogFile, Path("kept\\new.dll"));
  MakeFile("kept\\new.dll");
  Log(kLogSharedFile, Path("kept\\common.dll"));
  ChangeSharedCount(Path("kept\\common.dll").c_str(), false);
  // A file the installation could not replace, logged before the replacement failed.
  Log(kLogFile, Path("kept\\target.dll"));
  MakeFile("kept\\target.dll");
  g_install.reboot_targets.Create(4);
  g_install.reboot_targets.Append(Path("KEPT\\TARGET.DLL").c_str());
  Log(kLogFolder, Path("data"));
  MakeFolder("data");
  MakeFile("data\\user.txt");  // the user's own, made while installing
  Log(kLogFolder, Path("links"));
  MakeFolder("links");
  Log(kLogShortcut, Path("links\\tool.lnk"));
  MakeFile("links\\tool.lnk");
  Log(kLogRegistryKey, "1,Software\\TlvRollback");
  Log(kLogRegistryKey, "1,Software\\TlvRollback\\Tool");
  Log(kLogRegistryValue, "1,Software\\TlvRollback\\Tool,Path");
  SetValue("Software\\TlvRollback\\Tool", "Path");
  Log(kLogRegistryKey, "1,Software\\TlvKept", false);
  Log(kLogRegistryValue, "1,Software\\TlvKept,Old", false);
  Log(kLogRegistryKey, "1,Software\\Classes\\.tlvx,1");  // recursive, as associations log
  SetValue("Software\\Classes\\.tlvx\\shell\\open\\command", nullptr);
  Log(kLogUninstallProgram, ProgramFolder() + "\\launch_helper.exe," + output + " 0," + root_ + ",1");
  Log(kLogUninstallDllCall, ProgramFolder() + "\\tlvcomponent.dll,CdeclTwo,4,2");

  RollBackInstallation();

  for (const char* gone : {"app", "links", "kept\\new.dll"}) EXPECT_FALSE(Exists(Path(gone))) << gone;
  for (const char* kept : {"kept\\old.dll", "kept\\common.dll", "kept\\target.dll", "data\\user.txt"}) {
    EXPECT_TRUE(Exists(Path(kept))) << kept;
  }
  EXPECT_EQ(Items(g_uninstall.leftover_folders), (std::vector<std::string>{Path("data"), Path("kept")}));
  EXPECT_EQ(g_uninstall.pending_deletions.Count(), 0);
  EXPECT_FALSE(KeyExists("Software\\TlvRollback"));
  EXPECT_FALSE(KeyExists("Software\\Classes\\.tlvx"));
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, "Software\\TlvKept", "Old"));
  EXPECT_FALSE(ValueExists(HKEY_LOCAL_MACHINE, kSharedDlls, Path("app\\shared.dll")));
  EXPECT_EQ(ChangeSharedCount(Path("kept\\common.dll").c_str(), true), 0u);  // back at 1 before this
  // The uninstall-time program was waited for and started in its working folder; the call had both
  // of its arguments.
  EXPECT_NE(ReadWholeFile(output).find("\n" + root_ + "\n"), std::string::npos);
  EXPECT_EQ(std::string(calls), "CdeclTwo(4,2);");
  EXPECT_FALSE(Exists(log_path));
  EXPECT_TRUE(IsDone());
  FreeLibrary(component);
  DeleteRegistryKey(kCurrentUser, "Software\\TlvKept", true);
}

TEST_F(RollbackTest, FileInUseIsDeletedAtTheNextRestart) {
  ClearPendingOperations();
  ASSERT_TRUE(CreateRollbackLog());
  Log(kLogFolder, Path("app"));
  MakeFolder("app");
  Log(kLogFile, Path("app\\busy.dll"));
  MakeFile("app\\busy.dll");
  HANDLE held = CreateFileA(Path("app\\busy.dll").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  DWORD start = GetTickCount();

  RollBackInstallation();

  EXPECT_GE(GetTickCount() - start, 2000u);  // tried for two seconds, without a question
  CloseHandle(held);
  EXPECT_EQ(Items(g_uninstall.pending_deletions), std::vector<std::string>{Path("app\\busy.dll")});
  EXPECT_EQ(Items(g_uninstall.leftover_folders), std::vector<std::string>{Path("app")});
  std::vector<std::string> pending = PendingOperations();
  ClearPendingOperations();
  ASSERT_GE(pending.size(), 2u);
  EXPECT_EQ(pending[0], "\\??\\" + Path("app\\busy.dll"));
  EXPECT_EQ(pending[1], "");
}

TEST_F(RollbackTest, RegistryErrorsAreShownAndTheWalkGoesOn) {
  BoxAnswerer value_boxes("Deleting Registry Value");
  BoxAnswerer key_boxes("Deleting Registry Key");
  // A key name longer than the system allows cannot even be looked for.
  const std::string key = "Software\\" + std::string(300, 'k');
  ASSERT_TRUE(CreateRollbackLog());
  Log(kLogFile, Path("one.txt"));
  MakeFile("one.txt");
  Log(kLogRegistryKey, "1," + key);
  Log(kLogRegistryValue, "1," + key + ",Name");

  RollBackInstallation();

  EXPECT_FALSE(Exists(Path("one.txt")));
  EXPECT_EQ(value_boxes.Text().rfind("Error deleting registry value 'Name' in the key 'HKCU\\" + key + "'.\n", 0), 0u);
  EXPECT_EQ(key_boxes.Text().rfind("Error deleting registry key 'HKCU\\" + key + "'.\n", 0), 0u);
}

TEST_F(RollbackTest, DamagedLogUndoesNothing) {
  const std::string header = "=== Tolvane log file ===\nTool Deluxe\nTool\n0,0x0,0x0,0x0,0x0,A,0x0,B,0x0\n";
  MakeFile("victim.txt");
  const std::string victim = "b," + Path("victim.txt");
  SetValue("Software\\TlvCanary", "Here");
  struct Case {
    const char* name;
    std::string text;  // the whole log; "-" for a log that is gone
    bool done;         // the worker walked a body
  } cases[] = {
      {"missing", "-", false},
      {"empty", "", false},
      {"no banner", "Tool Deluxe\nTool\n0\n" + victim + "\n", false},
      {"banner in other case", "=== TOLVANE LOG FILE ===\nTool Deluxe\nTool\n0\n" + victim + "\n", false},
      {"carriage returns", "=== Tolvane log file ===\r\nTool Deluxe\r\nTool\r\n0\r\n" + victim + "\r\n", false},
      {"three header lines", "=== Tolvane log file ===\nTool Deluxe\nTool\n" + victim, false},
      {"body line without line feed", header + victim, false},
      {"odd lines", header + "\nb\nx," + Path("victim.txt") + "\na,\ne,1,\\,1\ne,1,,1\nc\n" + victim, true},
  };
  for (const Case& c : cases) {
    ReleaseInstallLog();
    ResetEvent(g_worker.uninstall_done_event);
    ASSERT_TRUE(CreateRollbackLog());
    CloseRollbackLog();
    std::string log_path = g_log.rollback_log_path;
    if (c.text == "-") {
      DeleteFileA(log_path.c_str());
    } else {
      std::ofstream(log_path, std::ios::binary) << c.text;
    }

    RollBackInstallation();

    EXPECT_TRUE(Exists(Path("victim.txt"))) << c.name;
    EXPECT_FALSE(Exists(log_path)) << c.name;
    EXPECT_EQ(IsDone(), c.done) << c.name;
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, "Software\\TlvCanary", "Here")) << c.name;
  }
  EXPECT_EQ(g_uninstall.pending_deletions.Count(), 0);
  DeleteRegistryKey(kCurrentUser, "Software\\TlvCanary", true);
}

// A log is a file anyone who can write to its folder can change. Lines that name what no installation
// makes (a relative path, a path with "." or ".." steps, a key path with an empty key name) are passed
// over; the things they name stay.
TEST_F(RollbackTest, LinesThatNameWhatNoInstallationMakesAreNotUndone) {
  const std::string victim = TempFolder() + "\\tlv_victim.txt";
  std::ofstream(victim) << "data";
  MakeFolder("empty");
  MakeFolder("other");
  SetValue("Software\\TlvVictim\\Sub", "Name");
  SetValue("Software\\TlvVictim2", "Name");

  ASSERT_TRUE(CreateRollbackLog());
  const std::vector<std::pair<char, std::string>> lines = {
      {kLogFile, "tlv_victim.txt"},  // the undo runs in the temporary folder
      {kLogShortcut, "..\\tlv_victim.txt"},
      {kLogFolder, Path("empty\\.")},
      {kLogFolder, Path("empty\\sub\\..")},
      {kLogFolder, Path("other\\")},
      {kLogRegistryKey, "1,Software\\TlvVictim\\,1"},
      {kLogRegistryKey, "1,\\\\Software\\TlvVictim,1"},
      {kLogRegistryKey, "1,Software\\\\TlvVictim2,1"},
      {kLogRegistryValue, "1,Software\\TlvVictim\\\\Sub,Name"},
      {kLogRegistryKey, "9,Software\\TlvVictim,1"},
  };
  for (const auto& [kind, text] : lines) Log(kind, text);

  RollBackInstallation();

  EXPECT_TRUE(Exists(victim));
  EXPECT_TRUE(Exists(Path("empty")));
  EXPECT_TRUE(Exists(Path("other")));
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, "Software\\TlvVictim\\Sub", "Name"));
  EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, "Software\\TlvVictim2", "Name"));
  EXPECT_TRUE(IsDone()) << "the log itself was read";
  DeleteFileA(victim.c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TlvVictim\\Sub");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TlvVictim");
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TlvVictim2");
}

}  // namespace
