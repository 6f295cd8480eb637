// The short forms of the message box, shared by every build of the program.
#include "system/message_box.h"

int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, uint32_t style) {
  return ShowMessage(owner, caption, format, first, second, nullptr, style);
}

int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                uint32_t style) {
  return ShowMessage(owner, caption, format, first, nullptr, nullptr, style);
}

void ShowStartupError(const char* text, const char* argument) {
  ShowMessage(nullptr, kStartupCaption, text, argument, nullptr, nullptr, kIconError);
}
