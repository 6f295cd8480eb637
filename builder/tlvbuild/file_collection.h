// Turns the [[files]] entries of a project into file groups: the folders
// and files each source names, in a fixed order (files of a folder before
// its subfolders, names compared without regard to case), with their
// metadata and their names in the package's code page.
#pragma once

#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_metadata.h"
#include "file_table.h"
#include "project.h"

namespace tlvbuild {

struct CollectedEntry {
  tlv::EntryKind kind = tlv::EntryKind::File;
  std::string name;  // one path component, in the package's code page
  std::uint32_t depth = 0;
  std::string relativePath;  // UTF-8, "/" separators, below the destination
  std::string sourcePath;    // files: where the bytes are
  FileMetadata metadata;     // files
};

struct CollectedGroup {
  const FileGroupSpec* spec = nullptr;
  std::vector<CollectedEntry> entries;  // depth-first
};

std::vector<CollectedGroup> CollectFiles(const Project& project, Diagnostics& diagnostics);

}  // namespace tlvbuild
