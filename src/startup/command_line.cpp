#include "command_line.h"

#include "package/chars.h"
#include "package/text.h"
#include "startup/setup_state.h"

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

void ParseCommandLine(const char* command_line) {
  g_setup.command_line = DuplicateText(command_line ? command_line : "", 0);
  if (!g_setup.command_line) return;
  UpperText(g_setup.command_line);
  g_setup.arg_count = SplitArguments(g_setup.command_line, g_setup.args, kArgumentSlots);
}

bool IsSilentRequest() { return g_setup.arg_count >= 2 && g_setup.args[1][0] == 'S'; }
