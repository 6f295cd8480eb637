// Programs of the package's lists are started, waited for and removed from their lists once run; the
// restart request returns under Wine without touching anything outside the prefix.
#include "install/program_lists.h"
#include "system/program_launch.h"
#include "system/restart.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/columns.h"
#include "package/package_state.h"
#include "package/variables.h"
#include "support/test_files.h"

namespace {

bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500 && !Exists(path); ++i) Sleep(20);
  return Exists(path);
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    helper_ = ProgramFolder() + "\\launch_helper.exe";
    temp_ = TempFolder();
    CreateColumnList();
  }
  void TearDown() override {
    for (const std::string& output : outputs_) DeleteFileA(output.c_str());
    g_package.variable_names.Destroy();
    g_package.variable_values.Destroy();
  }
  std::string Output(const std::string& name) {
    outputs_.push_back(temp_ + "\\" + name);
    DeleteFileA(outputs_.back().c_str());
    return outputs_.back();
  }

  std::string helper_;
  std::string temp_;
  std::vector<std::string> outputs_;
};

TEST_F(LaunchTest, StartedProgramGetsQuotedCommandFolderAndShowCommand) {
  struct Case {
    int window_mode;
    int show;
  } cases[] = {{1, SW_SHOWMINNOACTIVE}, {2, SW_SHOWMAXIMIZED}, {0, SW_SHOW}, {3, SW_SHOW}};
  for (const Case& c : cases) {
    std::string output = Output("launched.txt");
    std::string arguments = output + " 300";
    // The helper writes only after its pause: the file is there because the launch waited.
    LaunchProgram(helper_.c_str(), arguments.c_str(), (temp_ + "\\").c_str(), 1, 1, c.window_mode, nullptr,
                  nullptr);
    ASSERT_TRUE(Exists(output)) << c.window_mode;
    EXPECT_EQ(ReadWholeFile(output),
              "\"" + helper_ + "\" " + arguments + "\n" + temp_ + "\n" + std::to_string(c.show) + "\n");
  }
}

TEST_F(LaunchTest, WithoutWaitOrWithOpenTheLaunchReturnsAtOnce) {
  std::string output = Output("later.txt");
  LaunchProgram(helper_.c_str(), (output + " 1500").c_str(), "", 0, 1, 0, nullptr, nullptr);
  EXPECT_FALSE(Exists(output));
  EXPECT_TRUE(WaitForFile(output));

  std::string opened = Output("tlv_opened.txt");
  StringList list;
  list.Create(5);
  list.Append("open entry");
  int index = 0;
  LaunchProgram("OPEN", helper_.c_str(), "", 1, 1, 0, &index, &list);  // wait is not used for open
  EXPECT_FALSE(Exists(opened));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(WaitForFile(opened));
  list.Destroy();
}

TEST_F(LaunchTest, ProgramThatCannotStartStaysInItsList) {
  StringList list;
  list.Create(5);
  list.Append("entry");
  int index = 0;
  LaunchProgram("C:\\no\\such\\program.exe", "", "", 1, 1, 0, &index, &list);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(index, 0);
  list.Destroy();
}

TEST_F(LaunchTest, ListEntriesRunOnceUnlessTheyAskToStay) {
  SetVariable("%Helper%", helper_.c_str());
  std::string a = Output("a.txt"), b = Output("b.txt"), c = Output("c.txt"), kept = Output("kept.txt");
  StringList programs, dll_calls;
  programs.Create(5);
  dll_calls.Create(5);
  programs.Append(("%Helper%," + a + " 10").c_str());
  programs.Append(("%Helper%," + b + " 10,,1,0").c_str());  // remove 0: stays
  programs.Append(("%Helper%," + c + " 10").c_str());
  dll_calls.Append("C:\\no\\such.dll,Function");

  RunProgramLists(programs, dll_calls);
  EXPECT_TRUE(Exists(a) && Exists(b) && Exists(c));
  ASSERT_EQ(programs.Count(), 1);
  EXPECT_NE(std::string(programs.Get(0)).find(b), std::string::npos);
  EXPECT_EQ(dll_calls.Count(), 1);  // a library that is not there is not counted as run

  DeleteFileA(a.c_str());
  DeleteFileA(b.c_str());
  RunProgramLists(programs, dll_calls);
  EXPECT_FALSE(Exists(a));
  EXPECT_TRUE(Exists(b));
  programs.Destroy();
  dll_calls.Destroy();
}

// Runs once per release (Windows 98 asks for no privilege first). Wine answers a restart request by
// ending its session's windows, which also ends any process that opens a window afterwards, so this
// suite stays with the windowless per-release tests. Wine never restarts the host; should it refuse the
// request, the fallback would start shutdown.exe, which must never run here.
TEST(RestartComputerOnRelease, RequestReturnsWithoutShuttingAnythingDown) {
  if (!ExitWindowsEx(EWX_REBOOT, 0)) GTEST_SKIP() << "Wine refused the restart request";
  EXPECT_TRUE(RestartComputer(false));
  EXPECT_TRUE(SetEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)));  // this process is still running
}

}  // namespace
