// Building a setup program from a project: collect the files, prepare them
// on all cores, write the settings and put it all behind the stub.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "compression_pool.h"
#include "diagnostics.h"
#include "little_endian.h"
#include "project.h"

namespace tlvbuild {

struct BuildOptions {
  std::string stubPath;                        // overrides the project's and the built-in stub
  std::optional<std::uint64_t> fixedFileTime;  // overrides the project's file_time
  unsigned threads = 0;                        // 0: one per core
  ProgressReport progress;                     // may be empty
};

struct BuildSummary {
  std::size_t fileCount = 0;
  std::uint64_t sourceBytes = 0;  // the files, uncompressed
  std::uint64_t programBytes = 0;
};

// The whole setup program in memory (BuildProgramFile makes the same bytes);
// nothing when `diagnostics` got problems.
std::optional<tlv::Bytes> MakeSetupProgram(const Project& project, const BuildOptions& options,
                                           Diagnostics& diagnostics, BuildSummary& summary);

// The output path of a project when none is given on the command line:
// [build] output, else SHORTNAME-setup.exe beside the project file.
std::string DefaultOutputPath(const Project& project);

// Builds the setup program straight into a temporary file beside `path`,
// renamed to `path` at the end, so that a failed build never leaves half a
// program behind and the package is never held in memory as a whole.
// Returns the problem with the output file, or "" (then the build succeeded
// unless `diagnostics` got problems).
std::string BuildProgramFile(const Project& project, const BuildOptions& options, const std::string& path,
                             Diagnostics& diagnostics, BuildSummary& summary);

}  // namespace tlvbuild
