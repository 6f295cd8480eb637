// The formatted message box through which every question and error is shown.
#pragma once

#include <stdint.h>

// Message box styles and answers, as the system defines them.
const uint32_t kBoxOk = 0x0;
const uint32_t kBoxOkCancel = 0x1;
const uint32_t kBoxYesNo = 0x4;
const uint32_t kIconError = 0x10;
const uint32_t kIconQuestion = 0x20;
const uint32_t kIconWarning = 0x30;
const uint32_t kSystemModal = 0x1000;

const char kStartupCaption[] = "Tolvane";

// Without a first argument the format is shown as it is; otherwise it is filled with the arguments that
// are given, in order. Returns the button pressed.
int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, const char* third, uint32_t style);
int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, uint32_t style);
int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                uint32_t style);

// Start-up failures: fixed caption, error icon, no owner. `text` is a format when `argument` is given.
void ShowStartupError(const char* text, const char* argument = nullptr);

// The system's text for an error code, in one shared buffer that the next call overwrites; "" when the
// system has none.
const char* SystemErrorText(uint32_t code);
