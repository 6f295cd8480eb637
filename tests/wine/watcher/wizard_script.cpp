/*
 * Reads the wizard driver's script into a list of steps. The whole file is loaded, cut at
 * newlines, stripped of a trailing carriage return, and empty or #-led lines are skipped. Each
 * remaining line is split at tabs, and each field is unescaped by the record rules and turned from
 * UTF-8 into wide text. The first non-empty field becomes the verb and the rest its arguments. The
 * verb and argument count are checked against a table, and the first bad line ends the reading
 * with a message naming its line.
 */
#include "wizard_script.h"

#include <windows.h>

#include "record_escaping.h"

namespace {

// A step is accepted when its argument count lies between min_arguments and max_arguments
// inclusive, so "answer" takes one or two arguments and "close-wizard" none.
struct StepShape {
  const wchar_t* verb;
  size_t min_arguments;
  size_t max_arguments;
};

const StepShape kShapes[] = {
    {L"wait-page", 1, 1}, {L"wait-control", 1, 1}, {L"wait-text", 2, 2}, {L"state", 1, 1},    {L"set-text", 2, 2},
    {L"select", 2, 2},    {L"check", 2, 2},        {L"click", 1, 1},    {L"answer", 1, 2},
    {L"shot", 1, 1},      {L"handshake", 1, 1},    {L"close-wizard", 0, 0},  {L"close-background", 0, 0},
    {L"sleep", 1, 1},     {L"walk", 1, 1},         {L"wait-end", 0, 0},      {L"press-enter", 0, 0},
};

// Converts in two passes: the first asks only for the wide length, the second fills a buffer of
// exactly that size; a failed conversion (size 0) yields an empty string.
std::wstring FromUtf8(const std::string& text) {
  if (text.empty()) return std::wstring();
  int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

// Empty fields are kept: "a\t\tb" gives three fields with an empty middle one, and a line without
// a tab gives one field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t end = line.find('\t', start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

const StepShape* FindShape(const std::wstring& verb) {
  for (const StepShape& shape : kShapes) {
    if (verb == shape.verb) return &shape;
  }
  return nullptr;
}

bool ReadWholeFile(const std::wstring& path, std::string* contents) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) contents->append(buffer, read);
  CloseHandle(file);
  return true;
}

}  // namespace

std::wstring ReadScript(const std::wstring& path, std::vector<ScriptStep>* steps) {
  std::string contents;
  if (!ReadWholeFile(path, &contents)) return L"cannot read the script " + path;
  size_t start = 0;
  int line_number = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string line = contents.substr(start, end - start);
    // Every line is counted, blank and # lines included, so the numbers in messages and in
    // step.number match the file's own lines.
    start = end + 1;
    ++line_number;
    // Dropping the \r lets CRLF files parse, and because it happens before the empty check, a line
    // holding only "\r" is skipped.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    ScriptStep step;
    step.number = line_number;
    for (const std::string& field : SplitTabs(line)) {
      std::string text;
      if (!UnescapeRecordText(field, &text)) return L"bad escape in line " + std::to_wstring(line_number) + L" of the script";
      // The verb is the first field that is non-empty after unescaping: for "\tclick\t5" the
      // leading empty field is dropped, "click" becomes the verb and "5" its argument. A line
      // whose fields are all empty leaves the verb empty and is reported as an unknown step.
      if (step.verb.empty()) {
        step.verb = FromUtf8(text);
      } else {
        step.arguments.push_back(FromUtf8(text));
      }
    }
    const StepShape* shape = FindShape(step.verb);
    if (shape == nullptr) return L"unknown step '" + step.verb + L"' in line " + std::to_wstring(line_number);
    // For example, "answer" with three arguments fails here because 3 exceeds the maximum of 2.
    if (step.arguments.size() < shape->min_arguments || step.arguments.size() > shape->max_arguments) {
      return L"wrong number of arguments for '" + step.verb + L"' in line " + std::to_wstring(line_number);
    }
    steps->push_back(step);
  }
  return std::wstring();
}
