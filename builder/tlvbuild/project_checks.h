// Checks on the texts of a project that the setup program reads as paths,
// variables and folder macros.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tlvbuild {

// The variables every package defines, with their percent signs.
const std::vector<std::string>& BuiltInVariableNames();

// Empty when `name` may name a variable (letters, digits, underscores).
std::string CheckVariableName(const std::string& name);

// Turns a destination folder as written in a project into the package's
// notation: forward slashes become backslashes, one trailing backslash goes,
// and a relative folder is placed under %InstallPath%.
std::string NormalizeDestination(const std::string& destination);

// Empty when every %Name% in `text` is one of `variables` (compared without
// regard to case) and every <Macro> is a folder macro; otherwise the problem.
std::string CheckVariablesAndMacros(const std::string& text,
                                    const std::vector<std::string>& variables);

// What a per-user setup program cannot write to: a folder that belongs to the whole machine, and so
// needs administrator rights. `path` is a place the setup program writes; the project's variables
// ("%Name%", value) are followed through. An empty problem when the place is the user's own.
struct ScopeProblem {
  std::string problem;
  std::string fix;
};
ScopeProblem CheckPerUserTarget(const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& variables);

// Empty when `name` can be a file or folder name on Windows; otherwise why not.
std::string CheckWindowsFileName(const std::string& name);

}  // namespace tlvbuild
