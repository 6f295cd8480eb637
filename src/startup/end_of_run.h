// What the end of an installation shows and does, silent or with the wizard: the remaining page program
// lists, the completed-with-errors message, the restart question and the restart.
#pragma once

#include <stdint.h>

// Runs the program and DLL-call lists of the pages first..last, in page order.
void RunPageProgramLists(int first, int last);

// "Completed with errors", with the warning icon.
void ShowCompletedWithErrors(void* owner, uint32_t style_base);

// Asks whether to restart now (naming files in use when that is the reason) and restarts on Yes.
void AskToRestart(void* owner, uint32_t style_base);

// Restarts the computer; says so when the system refuses.
void RestartOrReport(uint32_t style_base);

// The exit code of an installation that reached its end: success, or success that needs a restart.
void SetInstalledExitCode();
