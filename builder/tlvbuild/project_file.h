// Reading a project file (TOML) into a Project. Every problem found is
// reported with the file, line and a sentence on how to fix it; the project
// is returned only when there were none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "project.h"

namespace tlvbuild {

std::optional<Project> ReadProjectFile(const std::string& path, Diagnostics& diagnostics);

// The same from text in memory; `path` names it in messages and its folder
// is where relative paths start.
std::optional<Project> ReadProjectText(const std::string& text, const std::string& path,
                                       Diagnostics& diagnostics);

// A FILETIME from "2024-01-01T00:00:00Z" (a TOML date-time; a bare date
// means midnight UTC) or from seconds since 1970. Nothing when unreadable.
std::optional<std::uint64_t> ParseFileTime(const std::string& text);

}  // namespace tlvbuild
