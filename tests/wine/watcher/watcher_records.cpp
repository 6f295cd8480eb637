#include "watcher_records.h"

#include <windows.h>

#include <cstdio>

namespace {

std::string ToUtf8(const std::wstring& text) {
  if (text.empty()) return std::string();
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
    if (!joined.empty()) joined += ',';
    joined += std::to_string(id);
  }
  return joined;
}

}  // namespace

std::string EscapeField(const std::wstring& text) {
  std::string escaped;
  for (unsigned char c : ToUtf8(text)) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\t') {
      escaped += "\\t";
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof(hex), "\\x%02x", c);
      escaped += hex;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

std::string FormatBoxRecord(const ObservedBox& box) {
  return "BOX\t" + EscapeField(box.caption) + "\t" + EscapeField(box.text) + "\tbuttons=" + JoinIds(box.buttons) +
         "\tpressed=" + std::to_string(box.pressed);
}

std::string FormatExitRecord(unsigned long exit_code) { return "EXIT\t" + std::to_string(exit_code); }

std::string FormatTimeoutRecord() { return "TIMEOUT"; }

std::string FormatErrorRecord(const std::wstring& message) { return "ERROR\t" + EscapeField(message); }

void WriteRecord(const std::string& record) {
  std::string line = record + "\n";
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written = 0;
  WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
