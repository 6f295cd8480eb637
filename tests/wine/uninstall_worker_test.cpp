// The uninstall as its page watches it: each line's status text, path and progress, the pace of a short
// log, the question about a file in use, the shared-file question with Yes To All and its confirmation,
// and a cancel that stops between lines.
#include "uninstall/uninstall_worker.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "support/box_answerer.h"
#include "support/test_files.h"
#include "support/test_registry.h"
#include "support/worker_state.h"
#include "system/registry_delete.h"
#include "system/shared_count.h"
#include "system/worker_control.h"
#include "system/worker_watcher.h"
#include "uninstall/folder_delete.h"
#include "uninstall/uninstall_state.h"

namespace {

const uint32_t kCurrentUser = 0x80000001;

class RecordingWatcher : public WorkerWatcher {
 public:
  void ShowPhase(const char* text) override { phases.push_back(text); }
  void ShowItem(const char* text) override { items.push_back(text); }
  void ShowProgress(uint32_t percent) override {
    progress.push_back(percent);
    if ((int)progress.size() == cancel_at) CancelWorker();
  }
  int AskSharedFile(const char* caption, const char* question) override {
    questions.push_back(std::string(caption) + "|" + question);
    int answer = answers.empty() ? kSharedFileNo : answers.front();
    if (!answers.empty()) answers.pop_front();
    return answer;
  }
  std::vector<std::string> phases, items, questions;
  std::vector<uint32_t> progress;
  std::deque<int> answers;
  int cancel_at = 0;  // the progress report at which the user cancels
};

class UninstallWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = TempFolder() + "\\tlv_uninstall";
    DeleteFolderTree(root_.c_str());
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
    ASSERT_TRUE(SetUpWorkerState());
    g_uninstall.pending_deletions.Clear();
    g_uninstall.leftover_folders.Clear();
    g_uninstall.shared_yes_to_all = 0;
    g_worker.thread_id = GetCurrentThreadId();  // the worker runs on the test's thread
    g_worker.cancelled = 0;
  }
  void TearDown() override {
    MSG message;
    PeekMessageA(&message, (HWND)-1, WM_QUIT, WM_QUIT, PM_REMOVE);
    g_worker.thread_id = 0;
    g_uninstall.log_body = nullptr;
    TearDownWorkerState();
    DeleteFolderTree(root_.c_str());
  }
  std::string Path(const std::string& name) { return root_ + "\\" + name; }
  void MakeFile(const std::string& name) { std::ofstream(Path(name)) << "data"; }
  // Undoes the lines (given in the order they were logged) as the uninstall page's worker does.
  bool Undo(const std::vector<std::string>& lines) {
    body_.clear();
    for (const std::string& line : lines) body_ += line + "\n";
    g_uninstall.log_body = &body_[0];
    return UndoInstallLog(&watcher_, false);
  }

  std::string root_;
  std::string body_;
  RecordingWatcher watcher_;
};

TEST_F(UninstallWorkerTest, EachLineIsShownPacedAndAFileInUseIsAskedAbout) {
  ASSERT_TRUE(CreateDirectoryA(Path("app").c_str(), nullptr));
  MakeFile("app\\one.txt");
  MakeFile("app\\busy.txt");
  SetValue("Software\\TlvWatched", "Name");
  HANDLE held = CreateFileA(Path("app\\busy.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  BoxAnswerer in_use("Deleting File", IDNO);
  DWORD start = GetTickCount();

  bool done = Undo({"a," + Path("app"), "b," + Path("app\\one.txt"), "b," + Path("app\\busy.txt"),
                    "c,1,Software\\TlvWatched,Name", "z,unknown letter"});

  CloseHandle(held);
  EXPECT_TRUE(done);
  EXPECT_EQ(watcher_.progress, (std::vector<uint32_t>{20, 40, 60, 80, 100}));
  // Five lines take a second besides the two seconds the file in use is tried for.
  EXPECT_GE(GetTickCount() - start, 2950u);
  EXPECT_EQ(watcher_.phases, (std::vector<std::string>{"Deleting registry entries...", "Deleting files...",
                                                       "Deleting files...", "Deleting files..."}));
  EXPECT_EQ(watcher_.items, (std::vector<std::string>{"", "", Path("app\\busy.txt"), Path("app\\one.txt"),
                                                      Path("app")}));
  EXPECT_EQ(in_use.Text(), "The file " + Path("app\\busy.txt") +
                               " \nis currently in use by another application.\nWould you like to try deleting "
                               "the file again, rather than \ninitiating a reboot at the end of the "
                               "uninstallation process?;");
  EXPECT_EQ(g_uninstall.pending_deletions.Count(), 1);
  EXPECT_EQ(g_uninstall.leftover_folders.Count(), 1) << "busy.txt is still in it";
  EXPECT_FALSE(Exists(Path("app\\one.txt")));
  EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, "Software\\TlvWatched", "Name"));
  DeleteRegistryKey(kCurrentUser, "Software\\TlvWatched", true);
}

TEST_F(UninstallWorkerTest, SharedFilesGoOnlyWhenTheUserAgrees) {
  for (const char* name : {"one.dll", "two.dll", "three.dll", "four.dll", "used.dll"}) {
    MakeFile(name);
    ChangeSharedCount(Path(name).c_str(), false);
  }
  ChangeSharedCount(Path("used.dll").c_str(), false);  // another product uses it too
  auto shared = [&](const char* name) { return "g," + Path(name); };

  // Walked last line first: four.dll is kept; Yes To All on three.dll, its confirmation answered No,
  // deletes three.dll alone, so two.dll is asked about again.
  watcher_.answers = {kSharedFileNo, kSharedFileYesToAll, kSharedFileNo};
  {
    BoxAnswerer confirm("Confirm Operation", IDNO);
    Undo({shared("two.dll"), shared("three.dll"), shared("four.dll")});
    EXPECT_EQ(confirm.Text(),
              "You have chosen to remove all shared components which the system indicates \nare no longer "
              "being used. This may cause some programs not to function if they \nstill require any of this "
              "files. Are you sure you want to proceed?;");
  }
  EXPECT_TRUE(Exists(Path("four.dll")));
  EXPECT_FALSE(Exists(Path("three.dll")));
  EXPECT_TRUE(Exists(Path("two.dll")));
  ASSERT_EQ(watcher_.questions.size(), 3u);
  EXPECT_EQ(watcher_.questions[0],
            "Shared File Detected|The system indicates that the following shared file is no longer used by any "
            "programs. If any programs are still using this file and it is removed, those programs may not "
            "function. Are you sure you want to remove the shared file? \n\nFile name: four.dll\nLocated in: " +
                root_ +
                "\n\nLeaving this file will not harm your system. If you are not sure what to do, it is "
                "suggested that you choose to not to remove this shared component.");
  EXPECT_EQ(watcher_.items, (std::vector<std::string>{"", Path("three.dll"), ""}));

  // Confirmed, Yes To All holds for the rest of the run; a file that is still used is never asked about.
  ChangeSharedCount(Path("two.dll").c_str(), false);
  watcher_.questions.clear();
  watcher_.answers = {kSharedFileYesToAll};
  {
    BoxAnswerer confirm("Confirm Operation", IDYES);
    Undo({shared("one.dll"), shared("used.dll"), shared("two.dll")});
  }
  EXPECT_EQ(watcher_.questions.size(), 1u);
  EXPECT_FALSE(Exists(Path("two.dll")));
  EXPECT_TRUE(Exists(Path("used.dll")));
  EXPECT_FALSE(Exists(Path("one.dll")));
  EXPECT_EQ(ChangeSharedCount(Path("used.dll").c_str(), true), 0u);
}

TEST_F(UninstallWorkerTest, CancelStopsBetweenLines) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) MakeFile(name);
  watcher_.cancel_at = 2;

  EXPECT_FALSE(Undo({"b," + Path("a.txt"), "b," + Path("b.txt"), "b," + Path("c.txt")}));

  // Cancelled while the second line was under way: that line is finished, the first is not touched.
  EXPECT_FALSE(Exists(Path("c.txt")));
  EXPECT_FALSE(Exists(Path("b.txt")));
  EXPECT_TRUE(Exists(Path("a.txt")));
  EXPECT_EQ(watcher_.progress, (std::vector<uint32_t>{33, 66}));
}

}  // namespace
