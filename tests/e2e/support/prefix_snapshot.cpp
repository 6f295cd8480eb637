#include "prefix_snapshot.h"

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "prefix_files.h"

namespace fs = std::filesystem;

namespace tlv_e2e {
namespace {

// Key lines without their time stamps; the comment lines are left out.
void AddRegistryLines(const std::string& reg_file, std::set<std::string>* lines) {
  std::istringstream in(ReadText(reg_file));
  for (std::string line; std::getline(in, line);) {
    // Wine itself stamps the display driver's date at every start.
    if (line.empty() || line[0] == '#' || line.find("DriverDateData") != std::string::npos) continue;
    if (line[0] == '[') line = line.substr(0, line.find(']') + 1);
    lines->insert(line);
  }
}

// Size and last write time to the nanosecond: enough to see any change, without reading the prefix's
// hundreds of megabytes.
std::string FileStamp(const std::string& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return "<unreadable>";
  return std::to_string(status.st_size) + "@" + std::to_string(status.st_mtim.tv_sec) + "." +
         std::to_string(status.st_mtim.tv_nsec);
}

}  // namespace

PrefixSnapshot TakeSnapshot(WineSession& session, const std::set<std::string>& ignored) {
  session.SimulateRestart();  // the registry files are written when the server stops
  PrefixSnapshot snapshot;
  const fs::path drive = session.DriveC();
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(drive)) {
    std::string path = entry.path().lexically_relative(drive).string();
    if (ignored.count(path)) continue;
    snapshot.files[path] = entry.is_directory() ? "<folder>" : FileStamp(entry.path().string());
  }
  AddRegistryLines(session.prefix() + "/user.reg", &snapshot.registry);
  AddRegistryLines(session.prefix() + "/system.reg", &snapshot.registry);
  return snapshot;
}

std::string Difference(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after) {
  std::string text;
  for (const auto& [path, contents] : after) {
    auto found = before.find(path);
    if (found == before.end()) text += "  added: " + path + "\n";
    else if (found->second != contents) text += "  changed: " + path + "\n";
  }
  for (const auto& item : before) {
    if (!after.count(item.first)) text += "  removed: " + item.first + "\n";
  }
  return text;
}

std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after) {
  std::string text;
  for (const std::string& line : after) {
    if (!before.count(line)) text += "  added: " + line + "\n";
  }
  for (const std::string& line : before) {
    if (!after.count(line)) text += "  removed: " + line + "\n";
  }
  return text;
}

}  // namespace tlv_e2e
