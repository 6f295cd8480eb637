#include "system/message_box.h"

#include <windows.h>

static char g_error_text[1024];

int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, const char* third, uint32_t style) {
  char text[1024];
  const char* shown = format;
  if (first) {
    wsprintfA(text, format, first, second, third);
    shown = text;
  }
  return MessageBoxA((HWND)owner, shown, caption, style);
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
