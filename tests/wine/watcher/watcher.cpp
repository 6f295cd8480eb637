// Runs a program as a user would and answers the dialog boxes it shows, reporting each on stdout.
//
//   watcher.exe [--answer ID]... [--timeout MS] [--handshake FOLDER] [--limited] -- PROGRAM [ARGS...]
//
// PROGRAM starts in its own folder. Every visible top-level dialog box of another process is recorded once
// and answered with the next --answer button id, or when none is left with Cancel, else No, else OK (else
// the lowest button id). The watcher ends when PROGRAM and every process started from it have ended, or at
// the timeout (default 60000 ms), when it kills them. With --handshake, each box waits for the test before
// it is answered (see box_answering.h). With --limited, PROGRAM runs as a user without administrator rights
// would: its token holds the Administrators group for denying only. Records: see watcher_records.h.
// Exit code: 0 after EXIT, 3 after TIMEOUT, 2 for bad usage or a program that cannot start.
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <deque>
#include <string>
#include <vector>

#include "box_answering.h"
#include "command_line.h"
#include "program_run.h"
#include "watcher_records.h"

namespace {

const DWORD kDefaultTimeoutMs = 60000;
const DWORD kPollIntervalMs = 20;
const int kExitFinished = 0;
const int kExitUsage = 2;
const int kExitTimeout = 3;

struct Options {
  std::deque<int> answers;
  DWORD timeout_ms = kDefaultTimeoutMs;
  std::wstring handshake_folder;
  bool limited = false;
  std::vector<std::wstring> command;  // PROGRAM and its arguments
};

int FailUsage(const std::wstring& message) {
  WriteRecord(FormatErrorRecord(message));
  const char usage[] =
      "usage: watcher.exe [--answer ID]... [--timeout MS] [--handshake FOLDER] [--limited] -- PROGRAM [ARGS...]\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof(usage) - 1, &written, nullptr);
  return kExitUsage;
}

bool ParsePositiveNumber(const std::wstring& text, unsigned long* number) {
  if (text.empty() || !std::iswdigit(text[0])) return false;
  wchar_t* end = nullptr;
  *number = std::wcstoul(text.c_str(), &end, 10);
  return *end == L'\0' && *number > 0 && *number <= 0x7fffffffUL;
}

// Returns an empty message on success.
std::wstring ParseOptions(const std::vector<std::wstring>& arguments, Options* options) {
  size_t i = 0;
  for (; i < arguments.size() && arguments[i] != L"--"; ++i) {
    const std::wstring& name = arguments[i];
    if (name == L"--handshake" && i + 1 < arguments.size()) {
      options->handshake_folder = arguments[++i];
      continue;
    }
    if (name == L"--limited") {
      options->limited = true;
      continue;
    }
    if (name != L"--answer" && name != L"--timeout") return L"unknown option '" + name + L"'";
    if (i + 1 == arguments.size()) return L"option " + name + L" needs a number";
    unsigned long number = 0;
    if (!ParsePositiveNumber(arguments[++i], &number)) {
      return L"option " + name + L" needs a positive number, not '" + arguments[i] + L"'";
    }
    if (name == L"--answer") {
      options->answers.push_back(static_cast<int>(number));
    } else {
      options->timeout_ms = number;
    }
  }
  if (i == arguments.size()) return L"missing '--' before the program";
  options->command.assign(arguments.begin() + i + 1, arguments.end());
  if (options->command.empty() || options->command[0].empty()) return L"missing the program after '--'";
  return std::wstring();
}

}  // namespace

int main() {
  Options options;
  std::wstring error = ParseOptions(ReadArguments(), &options);
  if (!error.empty()) return FailUsage(error);

  BoxAnswering answering;
  answering.own_process_id = GetCurrentProcessId();
  answering.answers = options.answers;
  answering.handshake_folder = options.handshake_folder;
  answering.handshake_timeout_ms = options.timeout_ms;
  // Brings up Wine's desktop process now, from here: started on behalf of the program, it could land in
  // the program's job and keep it alive to the timeout.
  GetDesktopWindow();

  StartedProgram started;
  if (!StartProgram(options.command, options.limited, &started, &error)) {
    WriteRecord(FormatErrorRecord(error));
    return kExitUsage;
  }

  DWORD start = GetTickCount();
  for (;;) {
    int open_boxes = AnswerNewBoxes(&answering);
    if (HaveAllEnded(started, open_boxes)) break;
    if (GetTickCount() - start >= options.timeout_ms) {
      KillAll(started);
      WriteRecord(FormatTimeoutRecord());
      return kExitTimeout;
    }
    Sleep(kPollIntervalMs);
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(started.process, &exit_code);
  WriteRecord(FormatExitRecord(exit_code));
  return kExitFinished;
}
