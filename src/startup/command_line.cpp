#include "startup/command_line.h"

#include "base/chars.h"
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

void ParseCommandLine(const char* command_line) {
  g_process.command_line = DuplicateText(command_line ? command_line : "", 0);
  if (!g_process.command_line) return;
  UpperText(g_process.command_line);
  g_process.arg_count = SplitArguments(g_process.command_line, g_process.args, kArgumentSlots);
}

bool IsSilentRequest() { return g_process.arg_count >= 2 && g_process.args[1][0] == 'S'; }
