/*
 * Gives each test its own Wine prefix under the temporary folder. The constructor clears prefixes
 * left by dead tests, copies the prepared template, writes the owner's pid and starts a lingering
 * wineserver; the destructor stops the server and removes the prefix. Every Wine tool and program
 * runs as a host command with the environment WineEnvironment builds, which carries this prefix
 * and, once UseDisplay has been called, the display. Run starts programs under watcher.exe and
 * reads its records from a per-run output file, and the path helpers map between Windows paths and
 * files under drive_c.
 */
#include "wine_session.h"

#include <signal.h>
#include <stdlib.h>
#include <strings.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "host_process.h"

#ifndef TLV_WINE_TEMPLATE
#error "TLV_WINE_TEMPLATE must name the prepared Wine prefix (set by tests/e2e/CMakeLists.txt)"
#endif
#ifndef TLV_WINDOWS_BIN_DIR
#error "TLV_WINDOWS_BIN_DIR must name the Windows build's bin folder (set by tests/e2e/CMakeLists.txt)"
#endif

namespace fs = std::filesystem;

namespace tlv_e2e {
namespace {

using std::chrono::milliseconds;

// Present only in a template whose preparation finished; it is removed from each copy.
const char kTemplateCompleteMark[] = ".tlv-template-complete";
// Holds the pid of the test process that owns a prefix; RemoveAbandonedPrefixes reads it.
const char kOwnerFileName[] = ".tlv-owner-pid";
// mkdtemp replaces the six X's, and RemoveAbandonedPrefixes recognises prefixes by the "tlv-e2e."
// start.
const char kPrefixNamePattern[] = "tlv-e2e.XXXXXX";
// Long enough for a slow first start of Wine; the watcher's own timeout handles hanging programs.
const milliseconds kToolDeadline(120000);
// Added to a run's timeout so that the watcher's own timeout normally ends the run first and
// reports TIMEOUT.
const milliseconds kWatcherGrace(30000);

std::string TemporaryFolder() {
  const char* folder = getenv("TMPDIR");
  // An unset or empty TMPDIR falls back to /tmp.
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A fixed UTF-8 locale: Wine reads command lines and file names as UTF-8 and gives programs the same
// ANSI code page (1252) whatever the caller's locale is.
// A display is passed on only when the session asked for one, so that a developer's own X display
// never gets test windows.
std::vector<std::string> WineEnvironment(const std::string& prefix, const std::string& display = std::string()) {
  // A WINEDEBUG from the caller is passed on; otherwise -all turns Wine's debug output off.
  const char* debug = getenv("WINEDEBUG");
  return ReplaceEnvironment({"WINEPREFIX=" + prefix, "WINEARCH=win32", "LC_ALL=C.UTF-8", "DISPLAY=" + display,
                             std::string("WINEDEBUG=") + (debug != nullptr ? debug : "-all")});
}

int RunWineToolIn(const std::string& prefix, const std::vector<std::string>& arguments, milliseconds deadline,
                  const std::string& display = std::string()) {
  HostCommand command;
  command.arguments = arguments;
  command.environment = WineEnvironment(prefix, display);
  HostCommandResult result = RunHostCommand(command, deadline);
  // -1 stands for a tool that did not start or was killed at the deadline, so it never equals the
  // success status 0.
  return result.started && !result.killed ? result.exit_status : -1;
}

std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsProcessAlive(const std::string& pid_text) {
  char* end = nullptr;
  long pid = strtol(pid_text.c_str(), &end, 10);
  if (end == pid_text.c_str() || pid <= 0) return false;
  // Signal 0 only probes. EPERM means the process exists but belongs to another user, and a pid
  // text that does not parse counts as dead.
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A test process killed by a ctest timeout leaves its prefix (about 600 MB) behind; the next session
// clears such prefixes away.
void RemoveAbandonedPrefixes() {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(TemporaryFolder(), error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind("tlv-e2e.", 0) != 0) continue;
    fs::path owner_file = entry.path() / kOwnerFileName;
    // Folders without an owner file are left alone, and a prefix kept through TLV_KEEP_PREFIX
    // loses its owner file, so it is never cleared.
    if (!fs::exists(owner_file, error) || IsProcessAlive(ReadTextFile(owner_file.string()))) continue;
    // Its wineserver may still be lingering, so it is ended before the files are removed.
    RunWineToolIn(entry.path().string(), {"wineserver", "-k"}, milliseconds(10000));
    fs::remove_all(entry.path(), error);
  }
}

std::string MakePrefixFolder() {
  std::string pattern = TemporaryFolder() + "/" + kPrefixNamePattern;
  // mkdtemp writes into its argument, so it needs a writable, NUL-terminated copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot make a folder for a Wine prefix: " + pattern);
  return buffer.data();
}

void CopyTemplate(const std::string& prefix) {
  const std::string template_folder = TLV_WINE_TEMPLATE;
  // The mark stops a template whose preparation was interrupted from being copied.
  if (!fs::exists(fs::path(template_folder) / kTemplateCompleteMark)) {
    throw std::runtime_error("the Wine template " + template_folder +
                             " is missing or incomplete; build the wine_template target");
  }
  HostCommand copy;
  // "template/." copies the folder's contents, hidden files included, into the prefix rather than
  // nesting the template folder inside it; -a keeps links and modes.
  copy.arguments = {"cp", "-a", "--", template_folder + "/.", prefix + "/"};
  copy.environment = ReplaceEnvironment({});
  HostCommandResult result = RunHostCommand(copy, kToolDeadline);
  if (!result.started || result.killed || result.exit_status != 0) {
    throw std::runtime_error("cannot copy the Wine template " + template_folder + " to " + prefix);
  }
  fs::remove(fs::path(prefix) / kTemplateCompleteMark);
  std::ofstream(fs::path(prefix) / kOwnerFileName) << getpid();
}

std::vector<std::string> SplitWindowsPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    // Both separators count, and runs of them give no empty parts: "\Program Files//x" gives
    // "Program Files" and "x".
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The existing entry of `folder` whose name equals `name` but for case; `name` itself when none does.
std::string MatchNameIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  // An exact match wins; otherwise the first entry in directory order that differs only by case is
  // used. A missing folder leaves the iteration empty, so the name is kept as given.
  if (fs::exists(folder / name, error)) return name;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::string candidate = entry.path().filename().string();
    if (strcasecmp(candidate.c_str(), name.c_str()) == 0) return candidate;
  }
  return name;
}

bool HasDriveLetter(const std::string& path) {
  // Only an ASCII letter followed by a colon counts, so "c:" passes and "1:" does not.
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

std::string JoinWithBackslashes(const fs::path& relative) {
  std::string joined;
  for (const fs::path& part : relative) {
    if (!joined.empty()) joined += '\\';
    joined += part.string();
  }
  return joined;
}

}  // namespace

WineSession::WineSession(const std::string& windows_version) {
  // Runs before this session's own prefix exists.
  RemoveAbandonedPrefixes();
  prefix_ = MakePrefixFolder();
  // Any failure after the folder exists stops whatever server was started and removes the folder
  // before the exception goes on.
  try {
    CopyTemplate(prefix_);
    StartServer();
    if (!windows_version.empty()) SetWindowsVersion(windows_version);
  } catch (...) {
    StopServer();
    std::error_code error;
    fs::remove_all(prefix_, error);
    throw;
  }
}

WineSession::~WineSession() {
  StopServer();
  // Only the exact value "1" keeps the prefix.
  const char* keep = getenv("TLV_KEEP_PREFIX");
  std::error_code error;
  if (keep != nullptr && std::string(keep) == "1") {
    fs::remove(fs::path(prefix_) / kOwnerFileName, error);
    std::cerr << "Wine prefix kept at " << prefix_ << "\n";
    return;
  }
  fs::remove_all(prefix_, error);
}

int WineSession::RunWineTool(const std::vector<std::string>& arguments, milliseconds deadline) const {
  return RunWineToolIn(prefix_, arguments, deadline, display_);
}

std::vector<std::string> WineSession::Environment() const { return WineEnvironment(prefix_, display_); }

// The atomic counter gives distinct names even across threads: prefix/tlv-run-1, tlv-run-2, and so
// on.
std::string WineSession::NewRunName() { return prefix_ + "/tlv-run-" + std::to_string(++run_count_); }

// A server that lingers a minute after its last program, so that runs close together find it warm, and
// so that one left behind by a killed test goes away by itself.
void WineSession::StartServer() {
  // A non-zero status from either step throws, and the constructor then removes the prefix.
  if (RunWineTool({"wineserver", "-p60"}, kToolDeadline) != 0) {
    throw std::runtime_error("cannot start a wineserver for " + prefix_);
  }
  // Brings up Wine's services now, detached, rather than inside the first program's run.
  if (RunWineTool({"wine", "wineboot"}, kToolDeadline) != 0) {
    throw std::runtime_error("wineboot failed in " + prefix_);
  }
}

void WineSession::StopServer() {
  // -k ends the server and its programs, and -w waits until it has gone; the statuses are ignored
  // so that this also runs in the destructor and after a failed start.
  RunWineTool({"wineserver", "-k"}, milliseconds(10000));
  RunWineTool({"wineserver", "-w"}, milliseconds(20000));
}

void WineSession::SetWindowsVersion(const std::string& version) {
  if (RunWineTool({"wine", "reg", "add", "HKCU\\Software\\Wine", "/v", "Version", "/d", version, "/f"},
                  kToolDeadline) != 0) {
    throw std::runtime_error("cannot set the Windows version '" + version + "' in " + prefix_);
  }
}

// Without Managed=N every window close under the X11 driver waits about two seconds.
void WineSession::UseDisplay(const std::string& display) {
  const std::vector<std::vector<std::string>> settings = {
      {"wine", "reg", "add", "HKCU\\Software\\Wine\\Drivers", "/v", "Graphics", "/d", "x11", "/f"},
      {"wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"}};
  for (const std::vector<std::string>& setting : settings) {
    if (RunWineTool(setting, kToolDeadline) != 0) throw std::runtime_error("cannot switch " + prefix_ + " to X11");
  }
  // display_ is set before the restart so that the new server's environment already carries
  // DISPLAY.
  display_ = display;
  StopServer();
  StartServer();
}

void WineSession::SimulateRestart() {
  StopServer();
  StartServer();
}

std::string WineSession::ToProgramPath(const std::string& program) const {
  // Only a leading '/' marks a host path; anything else is passed to Wine unchanged.
  return !program.empty() && program[0] == '/' ? ToWindowsPath(program) : program;
}

WatchResult WineSession::Run(const std::string& program, const std::vector<std::string>& arguments,
                             const std::vector<int>& answers, milliseconds timeout) {
  const std::string watcher = std::string(TLV_WINDOWS_BIN_DIR) + "/watcher.exe";
  // A missing watcher is reported in the result's errors, so Run still throws nothing for problems
  // of the run.
  if (!fs::exists(watcher)) {
    WatchResult missing;
    missing.errors.push_back(watcher + " not found; build the Windows side first");
    return missing;
  }
  std::string run_name = NewRunName();
  HostCommand command;
  command.arguments = {"wine", watcher, "--timeout", std::to_string(timeout.count())};
  // --limited and --handshake are added only when they were set through SetLimitedUser and
  // SetHandshakeFolder.
  if (limited_user_) command.arguments.push_back("--limited");
  if (!handshake_folder_.empty()) {
    command.arguments.push_back("--handshake");
    command.arguments.push_back(handshake_folder_);
  }
  for (int answer : answers) {
    command.arguments.push_back("--answer");
    command.arguments.push_back(std::to_string(answer));
  }
  // "--" keeps the program's own arguments from being taken as watcher options.
  command.arguments.push_back("--");
  command.arguments.push_back(ToProgramPath(program));
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.environment = Environment();
  // The watcher's records go to stdout, which is captured in this file and parsed below even when
  // the watcher was killed.
  command.output_path = run_name + ".out";
  command.error_path = run_name + ".err";

  HostCommandResult ran = RunHostCommand(command, timeout + kWatcherGrace);
  WatchResult result = ParseWatchRecords(ReadTextFile(command.output_path));
  if (!ran.started) {
    result.errors.push_back(ran.problem);
  } else if (ran.killed) {
    result.timed_out = true;
    result.errors.push_back("the watcher itself did not end and was killed");
  } else if (!result.exit_code && !result.timed_out && result.errors.empty()) {
    result.errors.push_back("the watcher ended without a result (status " + std::to_string(ran.exit_status) +
                            "): " + ReadTextFile(command.error_path));
  }
  return result;
}

int WineSession::RunUnwatched(const std::string& program, const std::vector<std::string>& arguments,
                              milliseconds timeout) {
  HostCommand command;
  command.arguments = {"wine", ToProgramPath(program)};
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.environment = Environment();
  HostCommandResult ran = RunHostCommand(command, timeout);
  // Only a failed start yields -1; for a run that did start, the status is returned as
  // RunHostCommand reports it.
  return ran.started ? ran.exit_status : -1;
}

std::string WineSession::UserProfile() const {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(DriveC() + "/users", error)) {
    std::string name = entry.path().filename().string();
    // Takes the first folder other than Public in directory order, so a prefix with several users
    // gives any one of them.
    if (entry.is_directory() && name != "Public") return "C:\\users\\" + name;
  }
  throw std::runtime_error("no user profile under " + DriveC() + "/users");
}

std::string WineSession::CopyIn(const std::string& host_file, const std::string& windows_folder,
                                const std::string& new_name) const {
  // ToHostPath below throws for a folder without a drive letter before anything is copied.
  std::string name = new_name.empty() ? fs::path(host_file).filename().string() : new_name;
  fs::path folder = ToHostPath(windows_folder);
  std::error_code error;
  fs::create_directories(folder, error);
  if (!fs::copy_file(host_file, folder / name, fs::copy_options::overwrite_existing, error)) {
    throw std::runtime_error("cannot copy " + host_file + " to " + (folder / name).string() + ": " +
                             error.message());
  }
  std::string windows = windows_folder;
  // "C:\x" and "C:\x\" both give "C:\x\demo.txt" for demo.txt; an empty folder yields the bare
  // name.
  if (!windows.empty() && windows.back() != '\\') windows += '\\';
  return windows + name;
}

std::string WineSession::ToHostPath(const std::string& windows_path) const {
  if (!HasDriveLetter(windows_path)) {
    throw std::invalid_argument("not a Windows path with a drive letter: '" + windows_path + "'");
  }
  char drive = static_cast<char>(tolower(static_cast<unsigned char>(windows_path[0])));
  // C: maps to drive_c; other drives go through the prefix's dosdevices entry, such as "d:".
  fs::path host = drive == 'c' ? fs::path(DriveC()) : fs::path(prefix_) / "dosdevices" / (std::string(1, drive) + ":");
  for (const std::string& part : SplitWindowsPath(windows_path.substr(2))) {
    // Each part is matched against what exists so far: "C:\PROGRAM FILES\x" becomes
    // ".../drive_c/Program Files/x" when that folder exists, and parts found in no case are kept
    // as written.
    host /= MatchNameIgnoringCase(host, part);
  }
  return host.string();
}

std::string WineSession::ToWindowsPath(const std::string& host_path) const {
  fs::path path = fs::path(host_path).lexically_normal();
  // Inside drive_c the relative path has no leading "..": "<prefix>/drive_c/a/b" gives "C:\a\b",
  // and drive_c itself gives "." and so "C:\".
  fs::path relative = path.lexically_relative(fs::path(DriveC()).lexically_normal());
  if (!relative.empty() && *relative.begin() != "..") {
    return relative == "." ? "C:\\" : "C:\\" + JoinWithBackslashes(relative);
  }
  return "Z:\\" + JoinWithBackslashes(path.relative_path());
}

}  // namespace tlv_e2e
