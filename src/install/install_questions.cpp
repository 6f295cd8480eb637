#include <windows.h>

#include "install/install_worker.h"
#include "install/message_box.h"
#include "package/string_tables.h"
#include "startup/setup_state.h"

bool AskToContinue(void* owner, int entry, const char* first, const char* second, const char* third) {
  g_setup.no_errors = 0;
  const char* format = LookupString(kErrorTable, entry);
  // A package without the entry still shows what failed rather than an empty question.
  if (!format) format = "%s\n%s";
  int answer = ShowMessage(owner, g_setup.setup_caption, format, first, second ? second : "", third,
                           kBoxYesNo | kIconError);
  return answer == IDYES;
}

bool AskToContinue(void* owner, int entry, const char* first, const char* second) {
  return AskToContinue(owner, entry, first, second, nullptr);
}

void ReportDamagedFileTable(void* owner, const char* name) {
  g_setup.no_errors = 0;
  ShowMessage(owner, g_setup.setup_caption,
              "The setup file is damaged: its file table holds an invalid entry '%s'.\n"
              "Nothing more will be installed.",
              name ? name : "", kBoxOk | kIconError);
}

void SetInstallProgress(const InstallPage& page, uint32_t percent) {
  if (page.progress) SendMessageA((HWND)page.progress, WM_USER + 2, percent, 0);  // PBM_SETPOS
}
