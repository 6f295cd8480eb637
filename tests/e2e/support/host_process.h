// Running Wine's command-line tools from a test without letting them hold the test's output open.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tlv_e2e {

struct HostCommand {
  std::vector<std::string> arguments;   // the program (searched in PATH) and its arguments
  std::vector<std::string> environment; // complete, NAME=value
  std::string output_path;              // stdout goes here; empty: /dev/null
  std::string error_path;               // stderr goes here; empty: /dev/null
};

struct HostCommandResult {
  bool started = false;
  bool killed = false;    // still running at the deadline
  int exit_status = -1;   // the exit code, or 128 + signal
  std::string problem;    // why it did not start
};

// Runs the command in a session of its own, stdin from /dev/null, and waits at most `deadline` for it;
// then it kills the command's whole process group.
HostCommandResult RunHostCommand(const HostCommand& command, std::chrono::milliseconds deadline);

// Runs a build-machine tool (tlvbuild, openssl, osslsigncode, ...) for at most a minute: stdout to
// `output_path`, stderr to `output_path` + ".err", the environment with `settings` replaced or added.
// Returns the exit status.
int RunHostTool(const std::vector<std::string>& arguments, const std::string& output_path,
                const std::vector<std::string>& settings = {});

// Whether a program of that name is on PATH.
bool HostToolInstalled(const std::string& name);

// This process's environment with NAME=value entries replaced or added.
std::vector<std::string> ReplaceEnvironment(const std::vector<std::string>& settings);

}  // namespace tlv_e2e
