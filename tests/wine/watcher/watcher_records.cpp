/*
 * Builds the watcher's tab-separated output records from observed boxes, exit codes, time-outs and
 * errors, and writes each one as a line on stdout. Wide texts go through ToUtf8 and then
 * EscapeRecordText, so every text field is escaped UTF-8 before it is joined with tabs.
 */
#include "watcher_records.h"

#include <windows.h>

#include <cstdio>

#include "record_escaping.h"

namespace {

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
  // The first call passes no buffer and gets back the number of bytes needed; if conversion fails
  // it returns 0, and the result is an empty string.
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                 nullptr);
  std::string utf8(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &utf8[0], size, nullptr,
                        nullptr);
  }
  return utf8;
}

std::string JoinIds(const std::vector<int>& ids) {
  std::string joined;
  for (int id : ids) {
    // A comma goes only between ids: {1, 2} gives "1,2", and an empty list leaves the field after
    // "buttons=" empty.
    if (!joined.empty()) joined += ',';
    joined += std::to_string(id);
  }
  return joined;
}

}  // namespace

std::string EscapeField(const std::wstring& text) { return EscapeRecordText(ToUtf8(text)); }

std::string FormatBoxRecord(const ObservedBox& box) {
  return "BOX\t" + EscapeField(box.caption) + "\t" + EscapeField(box.text) + "\tbuttons=" + JoinIds(box.buttons) +
         "\tpressed=" + std::to_string(box.pressed);
}

std::string FormatExitRecord(unsigned long exit_code) { return "EXIT\t" + std::to_string(exit_code); }

std::string FormatTimeoutRecord() { return "TIMEOUT"; }

std::string FormatErrorRecord(const std::wstring& message) { return "ERROR\t" + EscapeField(message); }

void WriteRecord(const std::string& record) {
  // The newline is appended before the single WriteFile call, so the record and its line end are
  // handed over in one write.
  std::string line = record + "\n";
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
