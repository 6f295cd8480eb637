// Cutting the command line into the argument table, and where the install log is looked for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host_ports.h"

#include "base/process_state.h"
#include "log/log_path.h"
#include "startup/command_line.h"

namespace {

std::vector<std::string> Parse(const char* line) {
  ResetProgramState();
  ParseCommandLine(line);
  std::vector<std::string> args(g_process.args, g_process.args + g_process.arg_count);
  free(g_process.command_line);
  return args;
}

TEST(CommandLine, CutsTokensAtBlanksAndQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  } cases[] = {
      {"setup.exe", {"SETUP.EXE"}},
      {"\"C:\\My Files\\setup.exe\" s", {"C:\\MY FILES\\SETUP.EXE", "S"}},
      {"setup.exe   silent  ", {"SETUP.EXE", "SILENT"}},
      {"setup.exe /S", {"SETUP.EXE", "/S"}},
      {"setup.exe \"\" x", {"SETUP.EXE", "", "X"}},
      {"setup.exe \"unterminated quote", {"SETUP.EXE", "UNTERMINATED QUOTE"}},
      {"setup.exe \"a\"b", {"SETUP.EXE", "A", "B"}},
      {"", {}},
      // Ten slots: the program and nine arguments; the rest is ignored.
      {"p 1 2 3 4 5 6 7 8 9 10 11 12", {"P", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.line), c.args) << c.line;
}

TEST(CommandLine, AFirstArgumentBeginningWithSAsksForSilence) {
  struct Case {
    const char* line;
    bool silent;
  } cases[] = {
      {"setup.exe s", true},          {"setup.exe silent", true}, {"setup.exe SILENT", true},
      {"setup.exe /S", true},         {"setup.exe", false},       {"setup.exe x s", false},
      {"\"setup.exe\" Sx y z", true},  {"setup.exe /x", false},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    ParseCommandLine(c.line);
    EXPECT_EQ(IsSilentRequest(), c.silent) << c.line;
    free(g_process.command_line);
  }
}

// The switches a deployment tool passes: which ask for silence, which for no question at all, the install
// folder and the log file as typed, and what is a bad command line.
TEST(CommandLine, SwitchesAskForSilenceQuestionsAndTheFolder) {
  struct Case {
    const char* line;
    int silent;
    int unattended;
    const char* folder;  // null: none given
    int usage;
    int bad;
    const char* log = nullptr;  // "/LOG=": null when none given
  } cases[] = {
      {"setup.exe /S", 1, 1, nullptr, 0, 0},
      {"setup.exe /verysilent", 1, 1, nullptr, 0, 0},
      {"setup.exe /Silent", 1, 0, nullptr, 0, 0},
      {"setup.exe /?", 0, 0, nullptr, 1, 0},
      {"setup.exe /S /D=C:\\Program Files\\My App", 1, 1, "C:\\Program Files\\My App", 0, 0},
      {"setup.exe /d=\"D:\\Tools\\App\"  ", 0, 0, "D:\\Tools\\App", 0, 0},
      {"setup.exe /D=\\\\server\\share\\App", 0, 0, "\\\\server\\share\\App", 0, 0},
      // /D= is the last switch: what follows is part of the folder, here one it refuses.
      {"setup.exe /D=C:\\App /S", 0, 0, "C:\\App /S", 0, 1},
      {"setup.exe /D=relative\\path", 0, 0, "relative\\path", 0, 1},
      {"setup.exe /D=", 0, 0, "", 0, 1},
      {"setup.exe /X", 0, 0, nullptr, 0, 1},
      {"setup.exe /SS", 0, 0, nullptr, 0, 1},
      {"setup.exe s /S", 1, 1, nullptr, 0, 0},
      {"setup.exe C:\\x\\uninstall.log", 0, 0, nullptr, 0, 0},  // no switch: a log path stays a path
      // "/LOG=" names the run's account file in the letter case typed; quoted whole, it may hold blanks.
      // Like any switch it comes before "/D=", and is part of the folder after it.
      {"setup.exe /S /LOG=C:\\Logs\\Setup.txt", 1, 1, nullptr, 0, 0, "C:\\Logs\\Setup.txt"},
      {"setup.exe \"/Log=C:\\My Logs\\run.log\" /S", 1, 1, nullptr, 0, 0, "C:\\My Logs\\run.log"},
      {"setup.exe /log=install.log /D=C:\\App", 0, 0, "C:\\App", 0, 0, "install.log"},
      {"setup.exe /LOG=", 0, 0, nullptr, 0, 1, ""},
      {"setup.exe /D=C:\\App /LOG=x.txt", 0, 0, "C:\\App /LOG=x.txt", 0, 1},
      {"setup.exe /LOGFILE=x.txt", 0, 0, nullptr, 0, 1},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    ParseCommandLine(c.line);
    EXPECT_EQ(g_process.silent_switch, c.silent) << c.line;
    EXPECT_EQ(g_process.unattended, c.unattended) << c.line;
    EXPECT_EQ(g_process.usage_switch, c.usage) << c.line;
    EXPECT_EQ(g_process.bad_switch, c.bad) << c.line;
    if (c.folder) {
      ASSERT_NE(g_process.install_path_switch, nullptr) << c.line;
      EXPECT_STREQ(g_process.install_path_switch, c.folder) << c.line;
    } else {
      EXPECT_EQ(g_process.install_path_switch, nullptr) << c.line;
    }
    if (c.log) {
      ASSERT_NE(g_process.run_log_path, nullptr) << c.line;
      EXPECT_STREQ(g_process.run_log_path, c.log) << c.line;
    } else {
      EXPECT_EQ(g_process.run_log_path, nullptr) << c.line;
    }
    free(g_process.run_log_path);
    free(g_process.install_path_switch);
    free(g_process.command_line);
  }
}

TEST(LogPath, FirstArgumentNamesTheLogOnlyWhenLongEnough) {
  struct Case {
    const char* line;
    const char* log;
  } cases[] = {
      {"C:\\Temp\\TLV1.tmp C:\\App\\app.log", "C:\\APP\\APP.LOG"},
      {"setup.exe abcd.LOG", "ABCD.LOG"},  // eight characters are enough
      {"setup.exe abc.log", "C:\\App\\setup.log"},
      {"setup.exe a.log", "C:\\App\\setup.log"},
      {"setup.exe s", "C:\\App\\setup.log"},
      {"setup.exe", "C:\\App\\setup.log"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    ParseCommandLine(c.line);
    char folder[] = "C:\\App";
    char base[] = "setup";
    g_process.module_folder = folder;
    g_process.module_base_name = base;
    char* log = GetLogPath();
    EXPECT_STREQ(log, c.log) << c.line;
    free(log);
    free(g_process.command_line);
  }
}

}  // namespace
