// The watcher's output: one record per line, fields separated by tabs, texts in UTF-8 with backslash,
// tab, newline, carriage return and other control characters escaped (\\ \t \n \r \xHH), so that every
// record stays on one line and splits on tabs without ambiguity.
//
//   BOX<TAB>caption<TAB>text<TAB>buttons=1,2<TAB>pressed=2
//   EXIT<TAB>code                 (unsigned decimal)
//   TIMEOUT
//   ERROR<TAB>message
#pragma once

#include <string>
#include <vector>

struct ObservedBox {
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;  // ascending control ids of the push buttons
  int pressed = 0;           // 0: the box had no button and was sent WM_CLOSE
};

std::string EscapeField(const std::wstring& text);

std::string FormatBoxRecord(const ObservedBox& box);
std::string FormatExitRecord(unsigned long exit_code);
std::string FormatTimeoutRecord();
std::string FormatErrorRecord(const std::wstring& message);

// Writes one record to stdout at once, so that a reader sees it even if the watcher is killed later.
void WriteRecord(const std::string& record);
