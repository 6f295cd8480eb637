// A fresh Wine prefix for end-to-end tests: copied from the prepared template, with its own wineserver
// (started detached, so that it never holds the test's output open), removed again on destruction.
// Set TLV_KEEP_PREFIX=1 to keep the prefix for a look afterwards; its path goes to stderr.
//
// Windows programs run under the watcher, which answers their message boxes as a user would and reports
// each box. Files a program writes appear at once under DriveC().
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "watch_records.h"

namespace tlv_e2e {

const std::chrono::milliseconds kDefaultRunTimeout(30000);

class WineSession {
 public:
  // `windows_version` is a Wine version name (win95, win98, winme, nt40, win2k, winxp, win2003, win7,
  // win10); empty keeps Wine's default. Throws std::runtime_error when the prefix cannot be made.
  explicit WineSession(const std::string& windows_version = std::string());
  ~WineSession();
  WineSession(const WineSession&) = delete;
  WineSession& operator=(const WineSession&) = delete;

  // Runs `program` (a Windows path, or an absolute host path) with `arguments` under the watcher, which
  // presses the button ids of `answers` in the order the boxes appear and defaults after that (Cancel,
  // else No, else OK). Problems of the run itself are reported in the result's errors, never thrown.
  WatchResult Run(const std::string& program, const std::vector<std::string>& arguments = {},
                  const std::vector<int>& answers = {}, std::chrono::milliseconds timeout = kDefaultRunTimeout);

  // Runs a Windows program without the watcher (which would answer the boxes of other programs too);
  // meant for helpers that run beside a watched program, from another thread. Returns the exit status.
  int RunUnwatched(const std::string& program, const std::vector<std::string>& arguments,
                   std::chrono::milliseconds timeout = kDefaultRunTimeout);
  // Later runs wait for the test before each box is answered: the watcher creates
  // "<windows_folder>\\box-N" when box N (from 1) appears and presses its button once the test has
  // removed that file. Empty turns it off.
  void SetHandshakeFolder(const std::string& windows_folder) { handshake_folder_ = windows_folder; }

  // Later runs (under the watcher) start as a user without administrator rights: the Administrators
  // group of their token is for denying only, so the administrator check finds none. Wine still lets
  // them write where an administrator could; what the program decides from the check is what shows.
  void SetLimitedUser(bool limited) { limited_user_ = limited; }

  // Takes effect for the programs started afterwards.
  void SetWindowsVersion(const std::string& version);
  // Windows are drawn on the X display (for example ":5" of a VirtualScreen) with Wine's X11 driver
  // from now on, instead of the null driver; the server is restarted so that Wine's desktop uses it too.
  void UseDisplay(const std::string& display);
  const std::string& display() const { return display_; }
  // Ends every program and the server and starts a new one, as a restart of Windows does: renames pending
  // until restart are carried out, and user.reg and system.reg are up to date while it is down.
  void SimulateRestart();

  const std::string& prefix() const { return prefix_; }
  // The environment Wine programs of this prefix run in, and a fresh base name for a run's files.
  std::vector<std::string> Environment() const;
  std::string NewRunName();
  std::string DriveC() const { return prefix_ + "/drive_c"; }
  // The Windows path of the user's profile folder, e.g. C:\users\root.
  std::string UserProfile() const;

  // Copies a host file into a Windows folder of the prefix (made when missing), under `new_name` if
  // given. Returns the copy's Windows path. Throws std::runtime_error when it cannot copy.
  std::string CopyIn(const std::string& host_file, const std::string& windows_folder,
                     const std::string& new_name = std::string()) const;

  // "C:\Program Files\x" -> "<prefix>/drive_c/Program Files/x". Names that exist are matched without
  // regard to case, as Windows does. Throws std::invalid_argument for a path without a drive letter.
  std::string ToHostPath(const std::string& windows_path) const;
  // A host path inside drive_c becomes a C: path; any other absolute path goes through Z:.
  std::string ToWindowsPath(const std::string& host_path) const;

 private:
  // A program given as an absolute host path is started through its Windows path.
  std::string ToProgramPath(const std::string& program) const;
  void StartServer();
  void StopServer();
  int RunWineTool(const std::vector<std::string>& arguments, std::chrono::milliseconds deadline) const;

  std::string prefix_;
  std::string handshake_folder_;
  bool limited_user_ = false;
  std::string display_;
  std::atomic<int> run_count_{0};
};

}  // namespace tlv_e2e
