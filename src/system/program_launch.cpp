/*
 * Starts a program or has the shell open a file. LaunchProgram uses ShellExecuteA for the open
 * verb and StartProgram for any other verb. StartProgram quotes the program on a command line,
 * creates the process and, when asked, waits for it in WaitWhilePainting.
 */
#include "system/program_launch.h"

#include <windows.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/text.h"

static int ShowCommandFor(int window_mode) {
  if (window_mode == 1) return SW_SHOWMINNOACTIVE;
  return window_mode == 2 ? SW_SHOWMAXIMIZED : SW_SHOW;
}

// Only paint messages are taken from the queue: other input waits until the program has ended.
static void WaitWhilePainting(HANDLE process) {
  // Polls every 100 ms. After each timeout it drains only WM_PAINT messages, then waits again
  // until the process handle is signalled.
  while (WaitForSingleObject(process, 100) == WAIT_TIMEOUT) {
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&message);
  }
}

bool StartProgram(const char* program, const char* arguments, const char* folder, int wait, int show,
                  uint32_t flags, uint32_t* exit_code) {
  // Quoting keeps a program path with spaces whole: C:\My App\a.exe with /s becomes "C:\My
  // App\a.exe" /s.
  char* command = ConcatenateTexts("\"", program, "\" ", arguments);
  if (!command) return false;
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_FORCEONFEEDBACK;
  startup.wShowWindow = (WORD)show;
  PROCESS_INFORMATION process = {};
  bool started = CreateProcessA(nullptr, command, nullptr, nullptr, FALSE,
                                flags | CREATE_DEFAULT_ERROR_MODE | CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS,
                                nullptr, folder, &startup, &process) != 0;
  FreeMemory(command);
  if (!started) return false;
  // The thread handle is never used, so it is closed at once. The process handle stays open for
  // the wait and the exit code.
  CloseHandle(process.hThread);
  if (wait) WaitWhilePainting(process.hProcess);
  // Without a wait the process may still be running, and the code read is then STILL_ACTIVE.
  if (exit_code) GetExitCodeProcess(process.hProcess, (DWORD*)exit_code);
  CloseHandle(process.hProcess);
  return true;
}

void LaunchProgram(const char* verb, const char* file, const char* folder, int wait, int remove,
                   int window_mode, int* index, StringList* list) {
  int show = ShowCommandFor(window_mode);
  char* folder_copy = DuplicateText(folder, 0);
  StripTrailingSeparator(folder_copy);
  // An empty folder becomes null, so the program starts in this process's folder.
  const char* current_folder = folder_copy && *folder_copy ? folder_copy : nullptr;
  bool done = true;  // an open request counts as run whatever the shell answers
  if (TextEqualsNoCase(verb, "open")) {
    // The shell's answer is ignored, and wait has no effect on this path.
    ShellExecuteA(GetDesktopWindow(), "open", file, nullptr, current_folder, show);
  } else {
    done = StartProgram(verb, file, current_folder, wait, show, 0, nullptr);
  }
  FreeMemory(folder_copy);
  if (done && remove && index && list) list->Delete((*index)--);
}
