// Starting the program under test so that it and every process it starts can be followed and ended.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct StartedProgram {
  HANDLE process = nullptr;
  HANDLE job = nullptr;  // null when Wine or Windows refused a job: then only PROGRAM itself is followed
};

// Starts command[0] with the remaining arguments in its own folder, as a user starting it from a folder
// window does; `limited`: with this process's token minus the Administrators group (kept for denying
// only), as a standard user of Windows since Vista runs. Returns false with a message in `error` when it
// cannot start.
bool StartProgram(const std::vector<std::wstring>& command, bool limited, StartedProgram* started,
                  std::wstring* error);

bool HasEnded(HANDLE process);
// True when the program and every process it started have ended; `open_boxes` stands in for the
// started processes when no job could be made.
bool HaveAllEnded(const StartedProgram& started, int open_boxes);
void KillAll(const StartedProgram& started);
