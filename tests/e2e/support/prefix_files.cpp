/*
 * Reads what is left in a Wine prefix from the host side: whole text, lines, registry data, and
 * leftover temporary files. Registry lookups scan the .reg text line by line. Key and value names
 * are escaped the way those files write them and are compared in lower case, and each lookup
 * rereads the whole file.
 */
#include "prefix_files.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "host_files.h"

namespace tlv_e2e {

namespace fs = std::filesystem;

std::string ReadText(const std::string& host_path) {
  std::vector<uint8_t> bytes = ReadHostFile(host_path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ReadLines(const std::string& host_path) {
  std::istringstream in(ReadText(host_path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), ::tolower);
  return text;
}

// Backslashes and quotes as the registry files of the prefix write them.
std::string EscapeForRegFile(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// A section line starts with the escaped key name in brackets, then the time stamp.
bool IsKeyLine(const std::string& line, const std::string& key) {
  // A starts-with test that includes the closing bracket: key Software\Demo is sought as
  // [software\\demo], which matches the line [Software\\Demo] 1234 but not [Software\\Demo\\Sub].
  return Lower(line).rfind(Lower("[" + EscapeForRegFile(key) + "]"), 0) == 0;
}

}  // namespace

std::string FindRegistryData(const std::string& reg_file, const std::string& key, const std::string& name) {
  std::istringstream in(ReadText(reg_file));
  std::string value = Lower("\"" + EscapeForRegFile(name) + "\"=");
  // An empty name selects the key's default value, which the file writes as @=.
  if (name.empty()) value = "@=";
  bool inside = false;
  std::string data;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[') {
      // The first section line after the value was found ends the search, because that value
      // belongs to the key before it.
      if (!data.empty()) return data;
      inside = IsKeyLine(line, key);
    } else if (inside && !data.empty() && data.back() == '\\') {
      // Long hex data goes on over lines ending in a backslash.
      data.pop_back();
      data += line.substr(line.find_first_not_of(' '));
    } else if (inside && data.empty() && Lower(line).rfind(value, 0) == 0) {
      // The value name also matches without regard to case. For the line "Path"="C:\\Demo" and the
      // name Path, the data is "C:\\Demo", with its quotes kept.
      data = line.substr(value.size());
    }
  }
  return data;
}

bool HasRegistryKey(const std::string& reg_file, const std::string& key) {
  std::istringstream in(ReadText(reg_file));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '[' && IsKeyLine(line, key)) return true;
  }
  return false;
}

std::vector<std::string> TemporaryLeftovers(const WineSession& session) {
  std::vector<std::string> names;
  std::string temp = session.ToHostPath(session.UserProfile() + "\\Temp");
  // Falls back to the Windows temp folder when the profile has no Temp folder.
  if (!fs::exists(temp)) temp = session.ToHostPath("C:\\windows\\temp");
  for (const auto& entry : fs::directory_iterator(temp)) {
    std::string name = entry.path().filename().string();
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // Comparing in upper case also catches names starting tlv or Tlv.
    if (upper.rfind("TLV", 0) == 0) names.push_back(name);
  }
  return names;
}

}  // namespace tlv_e2e
