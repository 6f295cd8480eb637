// The thread that makes every change of an installation and logs it, so that a failure can be undone.
#pragma once

#include <stdint.h>

// The installing page and the controls the worker writes to; all null in a silent run.
struct InstallPage {
  void* window;
  void* progress;  // 0..100
  void* item;      // the file or folder being written
  void* phase;
};

// Thread entry; the argument is the installing page's window, or null in a silent run. Returns 0.
unsigned long __stdcall RunInstallWorker(void* page_window);

// Waits while the user is being asked whether to cancel; true when the user chose to cancel.
bool IsInstallCancelled();

// Puts the error-table entry, filled with the arguments, to the user as a Yes/No question. Every such
// question clears the no-errors flag. True when the user chose to continue.
bool AskToContinue(void* owner, int entry, const char* first, const char* second);
bool AskToContinue(void* owner, int entry, const char* first, const char* second, const char* third);

// Tells the user that the package's file table cannot be trusted at this item (null: at a header).
void ReportDamagedFileTable(void* owner, const char* name);

void SetInstallProgress(const InstallPage& page, uint32_t percent);
