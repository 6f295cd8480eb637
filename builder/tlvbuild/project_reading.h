// Shared by the readers of the project file's sections.
#pragma once

#include <string>
#include <vector>

#include "project.h"
#include "toml_fields.h"

namespace tlvbuild {

struct ReadContext {
  Project& project;
  Diagnostics& diagnostics;
  std::string file;                    // the project file as named
  std::vector<std::string> variables;  // every defined variable, with percent signs
};

// Sections of the top level (project_file.cpp).
void ReadProduct(TableReader& top, ReadContext& context);
// Lists of entries (project_records.cpp).
void ReadFileGroups(TableReader& top, ReadContext& context);
void ReadShortcuts(TableReader& top, ReadContext& context);
void ReadRegistryValues(TableReader& top, ReadContext& context);
void ReadIniEntries(TableReader& top, ReadContext& context);
void ReadProgramsToRun(TableReader& top, ReadContext& context);
void ReadDllCalls(TableReader& top, ReadContext& context);
void ReadAssociations(TableReader& top, ReadContext& context);
void ReadComponents(TableReader& top, ReadContext& context);

// Joins columns with commas, dropping empty columns at the end.
std::string JoinColumns(std::vector<std::string> columns);

// Reads `key` as a path in the package's notation and checks its variables
// and folder macros.
std::optional<std::string> ReadPackagePath(TableReader& table, std::string_view key,
                                           ReadContext& context);

// In a per-user project, `path` (a place the setup program writes) must be the user's own; otherwise
// an error at `key`.
void CheckPerUserPath(TableReader& table, std::string_view key, const std::string& path, const Project& project);

}  // namespace tlvbuild
