/*
 * Provides the helpers the builder tests share. Scratch folders get unique names under the system
 * temporary folder and are removed with everything in them when they go out of scope. Files are
 * written and read as raw bytes through UTF-8 paths. Project text is parsed as if it lay in a
 * scratch folder, so relative sources resolve inside that folder. Projects are built in memory
 * with a fixed file time, and the embedded stub can be branded with a version.
 */
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "embedded_data.h"
#include "package_build.h"
#include "stub_branding.h"
#include "project_file.h"

namespace tlvtest {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  // The name joins the steady clock's tick count with a process-wide atomic counter, so two
  // folders made in the same tick or on two threads still differ: for example
  // "tlvbuild-test-<ticks>-0", then "-1".
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  path_ = fs::temp_directory_path() / ("tlvbuild-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  fs::create_directories(path_);
}

// Errors land in the error_code, so the destructor never throws. Owner permissions are added to
// the top folder first, so a test that made it read-only still has it removed.
ScratchFolder::~ScratchFolder() {
  std::error_code error;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

// An empty relative path gives the folder itself. Every path goes through u8path, so names with
// non-ASCII characters keep their UTF-8 bytes.
std::string ScratchFolder::Path(const std::string& relative) const {
  return relative.empty() ? path_.u8string() : (path_ / fs::u8path(relative)).u8string();
}

std::string ScratchFolder::Write(const std::string& relative, const std::string& content) const {
  return Write(relative, tlv::Bytes(content.begin(), content.end()));
}

// Missing parent folders are created first, and an existing file is truncated rather than appended
// to.
std::string ScratchFolder::Write(const std::string& relative, const tlv::Bytes& content) const {
  const fs::path file = path_ / fs::u8path(relative);
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
  return file.u8string();
}

// The file is opened at its end, so tellg gives its size for the buffer. A file that cannot be
// opened yields empty bytes, the same as an empty file.
tlv::Bytes ReadBytes(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary | std::ios::ate);
  if (!in) return {};
  tlv::Bytes bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

std::string ReadText(const std::string& path) {
  const tlv::Bytes bytes = ReadBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

std::optional<tlvbuild::Project> ParseProject(const ScratchFolder& folder, const std::string& text,
                                              tlvbuild::Diagnostics& diagnostics) {
  return tlvbuild::ReadProjectText(text, folder.Path("project.toml"), diagnostics);
}

// Parse errors stay in built.diagnostics and leave built.program empty. A time the project sets
// itself is kept; only projects without one get kFixedTime.
BuiltProgram BuildProject(const ScratchFolder& folder, const std::string& text, unsigned threads) {
  BuiltProgram built;
  std::optional<tlvbuild::Project> project = ParseProject(folder, text, built.diagnostics);
  if (!project) return built;
  tlvbuild::BuildOptions options;
  options.threads = threads;
  if (!project->fixedFileTime) options.fixedFileTime = kFixedTime;
  tlvbuild::BuildSummary summary;
  built.program = tlvbuild::MakeSetupProgram(*project, options, built.diagnostics, summary);
  return built;
}

std::string SourceDirectory() { return TLV_SOURCE_DIR; }

// Only the stub is returned, so a branding error would show up as empty bytes.
tlv::Bytes VersionedStub() {
  tlvbuild::Branding branding;
  branding.productName = "Versioned";
  branding.version = "1.2.3.4";
  return tlvbuild::BrandStub(tlvbuild::EmbeddedStub(), branding).stub;
}

}  // namespace tlvtest
