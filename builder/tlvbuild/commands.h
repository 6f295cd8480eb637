// The commands of tlvbuild, each a plain function that prints what it has
// to say and returns the process exit code.
#pragma once

#include <optional>
#include <string>

namespace tlvbuild {

// Exit codes that scripts can rely on.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitUsage = 1,          // the command line is wrong
  kExitProjectError = 2,   // the project file or what it names has problems
  kExitDamaged = 3,        // inspect or extract found a damaged setup program
  kExitFileError = 4,      // a file could not be read or written
  kExitInternalError = 5,  // a fault in tlvbuild itself (out of memory included)
};

// Text for --help: every exit code and its meaning.
const char* ExitCodeHelp();

struct BuildCommand {
  std::string project;
  std::string output;    // empty: from the project
  std::string stub;      // empty: from the project or built in
  std::string fileTime;  // empty: times of the source files
  unsigned jobs = 0;
  bool quiet = false;
};

int RunBuild(const BuildCommand& command);
int RunInspect(const std::string& program, bool json);
int RunExtract(const std::string& program, const std::string& folder);
int RunTexts(const std::string& language);

}  // namespace tlvbuild
