// `tlvbuild extract`: writes the packaged files out the way the file table
// lays them down, one folder per group destination, for checking a package
// without installing it.
#pragma once

#include <string>
#include <vector>

#include "little_endian.h"
#include "package_decode.h"

namespace tlvbuild {

struct ExtractSummary {
  std::size_t files = 0;
  std::size_t folders = 0;
  std::uint64_t bytes = 0;
  std::vector<DecodeProblem> problems;  // files that could not be written
};

// The folder below the extraction folder that stands for a destination:
// "%InstallPath%\bin" becomes "InstallPath/bin", "C:\Tools" becomes "C/Tools".
std::string DestinationFolderName(const std::string& destination);

ExtractSummary ExtractFiles(const tlv::Bytes& program, const DecodedProgram& decoded, const std::string& folder);

}  // namespace tlvbuild
