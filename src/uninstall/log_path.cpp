/*
 * Picks the install log's path: a .log first argument, else <module base name>.log beside the
 * module.
 */
#include "log_path.h"

#include "package/chars.h"
#include "package/text.h"
#include "startup/setup_state.h"


static bool NamesLogFile(const char* arg) {
  int length = TextLength(arg);
  // Needs at least four characters before the ".log" ending, compared ignoring case.
  return length >= 8 && TextEqualsNoCase(arg + length - 4, ".log");
}

char* GetLogPath() {
  if (g_setup.arg_count >= 2 && NamesLogFile(g_setup.args[1])) return DuplicateText(g_setup.args[1], 0);
  return ConcatenateTexts(g_setup.module_folder, "\\", g_setup.module_base_name, ".log");
}
