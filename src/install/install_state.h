// The install run: what the install worker keeps while it works, and the flags the end of the run reads.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

struct InstallState {
  // Set when the installation starts; cleared at every error put to the user, also when the user chose
  // to go on: the installation then ends with the "completed with errors" message.
  uint8_t no_errors = {};
  // Files that were in use: parallel lists of the temporary file written in their place, the file it
  // replaces at the next restart, and "1" when that file is a shared one.
  StringList reboot_temp_files;
  StringList reboot_targets;
  StringList reboot_shared;
  uint8_t files_in_use = {};     // the restart is needed because installed files were in use
  uint8_t reboot_required = {};  // the package always needs a restart, or files wait for one
  uint8_t reboot_option = {};    // the finish page offers the restart
  uint8_t restart_now = {};      // restart at the end; starts equal to reboot_required
};

extern InstallState g_install;
