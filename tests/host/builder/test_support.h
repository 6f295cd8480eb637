// Fixtures for the tlvbuild tests: scratch folders with files in them, and
// projects built from text in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "diagnostics.h"
#include "little_endian.h"
#include "project.h"

namespace tlvtest {

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string Path(const std::string& relative = "") const;
  // Writes a file (creating its folders) and returns its full path.
  std::string Write(const std::string& relative, const std::string& content) const;
  std::string Write(const std::string& relative, const tlv::Bytes& content) const;

 private:
  std::filesystem::path path_;
};

tlv::Bytes ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// Reads a project from text as if it were `folder`/project.toml.
std::optional<tlvbuild::Project> ParseProject(const ScratchFolder& folder, const std::string& text,
                                              tlvbuild::Diagnostics& diagnostics);

struct BuiltProgram {
  tlvbuild::Diagnostics diagnostics;
  std::optional<tlv::Bytes> program;
};

// Reads and builds; every file gets the fixed time unless told otherwise.
BuiltProgram BuildProject(const ScratchFolder& folder, const std::string& text, unsigned threads = 0);

// Where the repository is (examples, the stub's resource script).
std::string SourceDirectory();

// A program with a version record: the stub, branded with version 1.2.3.4.
tlv::Bytes VersionedStub();

// 2024-01-01 00:00:00 UTC as a FILETIME.
constexpr std::uint64_t kFixedTime = 133485408000000000ULL;

}  // namespace tlvtest
