#include "system/message_box.h"

#include <windows.h>

#include "base/chars.h"
#include "base/file_io.h"
#include "base/process_state.h"

static char g_error_text[1024];

// A run that nobody watches takes at every box the answer that loses nothing: No rather than Yes (which
// skips an item or deletes one), Cancel rather than OK (which would retry a full disk for ever).
static int UnattendedAnswer(uint32_t style) {
  uint32_t buttons = style & 0xF;
  if (buttons == kBoxYesNo) return IDNO;
  if (buttons == kBoxOkCancel) return IDCANCEL;
  return IDOK;
}

// The run log gets each message with the button that answered it, whoever pressed it.
static void LogMessage(const char* text, int answer) {
  static const char kAnswers[7][12] = {"\n-> OK\n",    "\n-> Cancel\n", "\n-> Abort\n", "\n-> Retry\n",
                                       "\n-> Ignore\n", "\n-> Yes\n",    "\n-> No\n"};
  AppendToRunLog(text);
  if (answer >= IDOK && answer <= IDNO) AppendToRunLog(kAnswers[answer - IDOK]);
}

int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, const char* third, uint32_t style) {
  char text[1024];
  const char* shown = format;
  if (first) {
    wsprintfA(text, format, first, second, third);
    shown = text;
  }
  int answer = g_process.unattended ? UnattendedAnswer(style) : MessageBoxA((HWND)owner, shown, caption, style);
  LogMessage(shown, answer);
  return answer;
}

const char* SystemErrorText(uint32_t code) {
  char* system_text = nullptr;
  g_error_text[0] = '\0';
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, (LPSTR)&system_text, 0, nullptr);
  if (length && system_text) lstrcpynA(g_error_text, system_text, sizeof(g_error_text));
  if (system_text) LocalFree(system_text);
  return g_error_text;
}
