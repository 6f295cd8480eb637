/*
 * Chooses the log path: a first argument naming a ".log" file, else a log beside the program.
 */
#include "log/log_path.h"

#include "base/chars.h"
#include "base/process_state.h"
#include "base/text.h"


static bool NamesLogFile(const char* arg) {
  int length = TextLength(arg);
  // Eight or more: at least four characters before ".log".
  return length >= 8 && TextEqualsNoCase(arg + length - 4, ".log");
}

char* GetLogPath() {
  if (g_process.arg_count >= 2 && NamesLogFile(g_process.args[1])) return DuplicateText(g_process.args[1], 0);
  return ConcatenateTexts(g_process.module_folder, "\\", g_process.module_base_name, ".log");
}
