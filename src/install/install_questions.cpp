/*
 * Puts install failures to the user as message boxes built from the package's error table and
 * caption, clearing the no-errors flag each time.
 */
#include <windows.h>

#include "install/install_questions.h"
#include "install/install_state.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/message_box.h"

bool AskToContinue(void* owner, ErrorEntry entry, const char* first, const char* second, const char* third) {
  g_install.no_errors = 0;
  const char* format = LookupString(kErrorTable, entry);
  // A package without the entry still shows what failed rather than an empty question.
  if (!format) format = "%s\n%s";
  // A null second argument shows as empty text.
  int answer = ShowMessage(owner, g_package.setup_caption, format, first, second ? second : "", third,
                           kBoxYesNo | kIconError);
  // Every answer except Yes ends the phase.
  return answer == IDYES;
}

bool AskToContinue(void* owner, ErrorEntry entry, const char* first, const char* second) {
  return AskToContinue(owner, entry, first, second, nullptr);
}

void ReportDamagedFileTable(void* owner, const char* name) {
  g_install.no_errors = 0;
  ShowMessage(owner, g_package.setup_caption,
              "The setup file is damaged: its file table holds an invalid entry '%s'.\n"
              "Nothing more will be installed.",
              name ? name : "", kBoxOk | kIconError);
}
