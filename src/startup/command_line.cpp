#include "startup/command_line.h"

#include "base/chars.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/text.h"

int SplitArguments(char* text, char** args, int slots) {
  int count = 0;
  char* p = text;
  while (*p && count < slots) {
    while (*p == ' ') ++p;
    if (!*p) break;
    char end = ' ';
    if (*p == '"') {
      end = '"';
      ++p;
    }
    args[count++] = p;
    while (*p && *p != end) ++p;
    if (*p) *p++ = '\0';
  }
  return count;
}

// The install folder of "/D=": the rest of the command line as typed (the upper-case copy has the same
// layout), without surrounding quotes.
static void ReadInstallPathSwitch(const char* rest) {
  if (*rest == '"') ++rest;
  char* path = DuplicateText(rest, 0);
  if (!path) return;
  int length = TextLength(path);
  while (length && (path[length - 1] == ' ' || path[length - 1] == '"')) path[--length] = '\0';
  g_process.install_path_switch = path;
  if (!IsValidFullPath(path)) g_process.bad_switch = 1;
}

// The file of "/LOG=", in the letter case typed: the upper-case copy's token, its letters taken from the
// command line as typed at the same place.
static void ReadRunLogSwitch(const char* arg, const char* typed) {
  char* path = DuplicateText(arg + 5, 0);
  if (!path) return;
  for (int i = 0; path[i]; ++i) path[i] = typed[i + 5];
  g_process.run_log_path = path;
  if (!*path) g_process.bad_switch = 1;
}

// Switches are matched on the upper-case copy; "/D=" ends them.
static void ReadSwitches(const char* command_line) {
  for (int i = 1; i < g_process.arg_count; ++i) {
    const char* arg = g_process.args[i];
    if (arg[0] != '/') continue;
    if (TextEquals(arg, "/S") || TextEquals(arg, "/VERYSILENT")) {
      g_process.silent_switch = g_process.unattended = 1;
    } else if (TextEquals(arg, "/SILENT")) {
      g_process.silent_switch = 1;
    } else if (TextEquals(arg, "/?")) {
      g_process.usage_switch = 1;
    } else if (FindText(arg, "/LOG=", 5, true)) {
      ReadRunLogSwitch(arg, command_line + (arg - g_process.command_line));
    } else if (arg[1] == 'D' && arg[2] == '=') {
      ReadInstallPathSwitch(command_line + (arg - g_process.command_line) + 3);
      return;
    } else {
      g_process.bad_switch = 1;
    }
  }
}

void ParseCommandLine(const char* command_line) {
  if (!command_line) command_line = "";
  g_process.command_line = DuplicateText(command_line, 0);
  if (!g_process.command_line) return;
  UpperText(g_process.command_line);
  g_process.arg_count = SplitArguments(g_process.command_line, g_process.args, kArgumentSlots);
  ReadSwitches(command_line);
}

bool IsSilentRequest() {
  return g_process.silent_switch || (g_process.arg_count >= 2 && g_process.args[1][0] == 'S');
}
