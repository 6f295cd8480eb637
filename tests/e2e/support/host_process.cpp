/*
 * Starts host programs with posix_spawnp and waits for them under a time limit, reporting whether
 * each one started, whether it was killed, and how it ended. RunHostCommand redirects the three
 * standard streams, puts the child in a new session and polls it. RunHostTool builds a command
 * with a one-minute limit and an environment from ReplaceEnvironment, and HostToolInstalled asks a
 * shell whether a name resolves.
 */
#include "host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tlv_e2e {
namespace {

const std::chrono::milliseconds kPollInterval(5);

// The pointers point into the given strings, so the list is only usable while those strings live
// unchanged; the trailing null ends the argv or envp array.
std::vector<char*> MakePointerList(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

bool AddRedirection(posix_spawn_file_actions_t* actions, int descriptor, const std::string& path, int flags) {
  const char* target = path.empty() ? "/dev/null" : path.c_str();
  return posix_spawn_file_actions_addopen(actions, descriptor, target, flags, 0644) == 0;
}

int DecodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal reports 128 plus the signal number, so one killed at the deadline by
  // SIGKILL (9) reads as 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string NameOf(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

}  // namespace

HostCommandResult RunHostCommand(const HostCommand& command, std::chrono::milliseconds deadline) {
  HostCommandResult result;
  if (command.arguments.empty()) {
    result.problem = "no program given";
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opens happen in the child before the program runs; if registering one fails, the spawn is
  // skipped and reported as EINVAL.
  bool redirected = AddRedirection(&actions, 0, std::string(), O_RDONLY) &&
                    AddRedirection(&actions, 1, command.output_path, O_WRONLY | O_CREAT | O_TRUNC) &&
                    AddRedirection(&actions, 2, command.error_path, O_WRONLY | O_CREAT | O_TRUNC);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own: Wine's daemons started from here can be told from the test's own processes and
  // never share its terminal or output.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<char*> arguments = MakePointerList(command.arguments);
  std::vector<char*> environment = MakePointerList(command.environment);
  pid_t pid = -1;
  int error = redirected ? posix_spawnp(&pid, arguments[0], &actions, &attributes, arguments.data(),
                                        environment.data())
                         : EINVAL;
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) {
    result.problem = "cannot start " + command.arguments[0] + ": " + std::strerror(error);
    return result;
  }
  result.started = true;
  auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  for (;;) {
    // With WNOHANG the call returns 0 while the child still runs, so the loop checks the deadline
    // every 5 ms instead of blocking.
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // Any other wait failure leaves started true and exit_status at -1.
    if (done < 0 && errno != EINTR) return result;
    if (std::chrono::steady_clock::now() >= end) {
      result.killed = true;
      // POSIX_SPAWN_SETSID makes the child lead a process group whose id equals its pid, so the
      // negative pid signals that whole group.
      kill(-pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  result.exit_status = DecodeStatus(status);
  return result;
}

std::vector<std::string> ReplaceEnvironment(const std::vector<std::string>& settings) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    bool replaced = false;
    for (const std::string& setting : settings) {
      // Names compare exactly, case included: with PATH=/a inherited and settings {PATH=/b},
      // PATH=/a is dropped and PATH=/b is appended at the end.
      if (NameOf(setting) == NameOf(text)) replaced = true;
    }
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), settings.begin(), settings.end());
  return environment;
}

int RunHostTool(const std::vector<std::string>& arguments, const std::string& output_path,
                const std::vector<std::string>& settings) {
  HostCommand command;
  command.arguments = arguments;
  command.environment = ReplaceEnvironment(settings);
  command.output_path = output_path;
  command.error_path = output_path + ".err";
  return RunHostCommand(command, std::chrono::milliseconds(60000)).exit_status;
}

bool HostToolInstalled(const std::string& name) {
  return RunHostTool({"sh", "-c", "command -v " + name}, "/dev/null") == 0;
}

}  // namespace tlv_e2e
