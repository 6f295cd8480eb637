// A tiny GUI program that the watcher's own tests drive: it shows the message boxes its arguments ask for,
// one after the other, and exits with the id of the last button pressed (0 when none was shown).
//
//   box_probe.exe [ITEM]...
//     CAPTION|TEXT|STYLE         a message box; in CAPTION and TEXT "\n", "\t" and "\\" stand for a newline,
//                                a tab and a backslash. STYLE is ok, okcancel, abortretryignore,
//                                yesnocancel, yesno, retrycancel or a number (decimal or 0x...); default ok.
//     --show-windows-version     a box captioned "Windows version" whose text is "MAJOR.MINOR" as
//                                GetVersionExA reports it.
//     --hang                     never ends.
//     --spawn ITEM...            starts another box_probe with the remaining items and exits at once.
//
// Bad input shows a box captioned "box_probe error" and exits with 255.
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "command_line.h"

namespace {

const int kBadInputExitCode = 255;

struct StyleName {
  const wchar_t* name;
  UINT style;
};

const StyleName kStyleNames[] = {
    {L"ok", MB_OK},
    {L"okcancel", MB_OKCANCEL},
    {L"abortretryignore", MB_ABORTRETRYIGNORE},
    {L"yesnocancel", MB_YESNOCANCEL},
    {L"yesno", MB_YESNO},
    {L"retrycancel", MB_RETRYCANCEL},
};

std::wstring DecodeEscapes(const std::wstring& text) {
  std::wstring decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'\\' || i + 1 == text.size()) {
      decoded += text[i];
      continue;
    }
    wchar_t next = text[++i];
    if (next == L'n') {
      decoded += L'\n';
    } else if (next == L't') {
      decoded += L'\t';
    } else if (next == L'\\') {
      decoded += L'\\';
    } else {
      decoded += L'\\';
      decoded += next;
    }
  }
  return decoded;
}

bool ParseStyle(const std::wstring& text, UINT* style) {
  if (text.empty()) {
    *style = MB_OK;
    return true;
  }
  for (const StyleName& entry : kStyleNames) {
    if (text == entry.name) {
      *style = entry.style;
      return true;
    }
  }
  wchar_t* end = nullptr;
  unsigned long number = std::wcstoul(text.c_str(), &end, 0);
  if (end == text.c_str() || *end != L'\0') return false;
  *style = static_cast<UINT>(number);
  return true;
}

int ShowError(const std::wstring& message) {
  MessageBoxW(nullptr, message.c_str(), L"box_probe error", MB_OK | MB_ICONERROR);
  return kBadInputExitCode;
}

// Returns the button pressed, or -1 after reporting bad input.
int ShowRequestedBox(const std::wstring& item) {
  size_t first = item.find(L'|');
  if (first == std::wstring::npos) return -1;
  size_t second = item.find(L'|', first + 1);
  std::wstring caption = DecodeEscapes(item.substr(0, first));
  std::wstring text = DecodeEscapes(item.substr(first + 1, second == std::wstring::npos ? std::wstring::npos
                                                                                        : second - first - 1));
  UINT style = MB_OK;
  if (second != std::wstring::npos && !ParseStyle(item.substr(second + 1), &style)) return -1;
  return MessageBoxW(nullptr, text.c_str(), caption.c_str(), style);
}

int ShowWindowsVersion() {
  OSVERSIONINFOA version = {};
  version.dwOSVersionInfoSize = sizeof(version);
  std::wstring text = L"unknown";
  if (GetVersionExA(&version)) {
    text = std::to_wstring(version.dwMajorVersion) + L"." + std::to_wstring(version.dwMinorVersion);
  }
  return MessageBoxW(nullptr, text.c_str(), L"Windows version", MB_OK);
}

[[noreturn]] void HangForever() {
  for (;;) Sleep(INFINITE);
}

int SpawnSelf(const std::vector<std::wstring>& items) {
  wchar_t own_path[MAX_PATH];
  if (!GetModuleFileNameW(nullptr, own_path, MAX_PATH)) return ShowError(L"GetModuleFileNameW failed");
  std::vector<std::wstring> command = {own_path};
  command.insert(command.end(), items.begin(), items.end());
  std::wstring command_line = BuildCommandLine(command);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(own_path, &command_line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return ShowError(L"could not start the second box_probe");
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::wstring> arguments = ReadArguments();
  int last_pressed = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& item = arguments[i];
    if (item == L"--spawn") {
      return SpawnSelf(std::vector<std::wstring>(arguments.begin() + i + 1, arguments.end()));
    }
    if (item == L"--hang") HangForever();
    int pressed = item == L"--show-windows-version" ? ShowWindowsVersion() : ShowRequestedBox(item);
    if (pressed < 0) return ShowError(L"bad argument: " + item);
    last_pressed = pressed;
  }
  return last_pressed;
}
