// The uninstall run: the install log being undone and what could not be removed.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

struct UninstallState {
  char* log_text = {};  // the install log being undone, whole, with a zero byte after it; cut in place
  char* log_body = {};  // in log_text: the action lines after the four header lines
  char* caption = {};   // "<short product name> Uninstall": of the uninstaller's page, questions and messages
  StringList pending_deletions;  // files the uninstall could not delete: they go at the next restart
  StringList leftover_folders;   // folders that still held other files
  const char* waiting_uninstaller = {};  // silent: the uninstaller that waits for this copy
  uint8_t script_deletes_waiting = {};   // the log listed it: the script deletes it once it has ended
  uint8_t shared_yes_to_all = {};  // the user let every unused shared file go, for the rest of the run
};

extern UninstallState g_uninstall;
