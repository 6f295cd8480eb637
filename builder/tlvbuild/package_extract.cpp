#include "package_extract.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "code_page.h"
#include "file_metadata.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('\\', start);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return parts;
}

// A component that cannot leave the extraction folder or name a device.
bool IsSafeComponent(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/:\\") == std::string::npos;
}

bool InflateExactly(const std::uint8_t* data, std::uint32_t length, std::uint32_t size, tlv::Bytes& out) {
  out.assign(size, 0);
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = length;
  zs.next_out = out.data();
  zs.avail_out = size;
  const int code = inflate(&zs, Z_FINISH);
  const bool complete = (code == Z_STREAM_END || code == Z_BUF_ERROR) && zs.total_out == size;
  inflateEnd(&zs);
  return complete;
}

bool WriteBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::string Where(const DecodedEntry& entry) {
  char text[40];
  std::snprintf(text, sizeof text, "file offset 0x%llX", static_cast<unsigned long long>(entry.fileOffset));
  return text;
}

void ExtractEntry(const tlv::Bytes& program, const DecodedEntry& entry, const fs::path& groupFolder, int codePage,
                  ExtractSummary& summary) {
  fs::path target = groupFolder;
  for (const std::string& part : SplitPath(entry.path)) {
    if (!IsSafeComponent(part)) {
      summary.problems.push_back({Where(entry), "the name \"" + entry.path + "\" would leave the folder; skipped"});
      return;
    }
    target /= fs::u8path(DecodeFromCodePage(part, codePage));
  }
  std::error_code error;
  if (entry.isFolder) {
    fs::create_directories(target, error);
    ++summary.folders;
    return;
  }
  fs::create_directories(target.parent_path(), error);
  const std::uint8_t* stored = program.data() + entry.dataOffset;
  tlv::Bytes inflated;
  if (entry.compressed() && !InflateExactly(stored, entry.storedSize, entry.size, inflated)) {
    summary.problems.push_back({Where(entry), "the data of \"" + entry.path + "\" does not inflate to its " +
                                                  std::to_string(entry.size) + " bytes; skipped"});
    return;
  }
  const std::uint8_t* data = entry.compressed() ? inflated.data() : stored;
  const std::size_t size = entry.compressed() ? inflated.size() : entry.storedSize;
  if (!entry.compressed() && entry.storedSize != entry.size) {
    summary.problems.push_back({Where(entry), "\"" + entry.path + "\" stores " + std::to_string(entry.storedSize) +
                                                  " bytes for a file of " + std::to_string(entry.size)});
  }
  if (!WriteBytes(target, data, size)) {
    summary.problems.push_back({Where(entry), "cannot write " + target.u8string()});
    return;
  }
  WriteFileTime(target.u8string(), entry.lastWriteTime);
  ++summary.files;
  summary.bytes += size;
}

}  // namespace

std::string DestinationFolderName(const std::string& destination) {
  std::string folder;
  for (const std::string& part : SplitPath(destination)) {
    std::string clean;
    for (char c : part) {
      if (c != '%' && c != '<' && c != '>' && c != ':') clean += c;
    }
    if (!IsSafeComponent(clean)) continue;
    folder += (folder.empty() ? "" : "/") + clean;
  }
  return folder.empty() ? "root" : folder;
}

ExtractSummary ExtractFiles(const tlv::Bytes& program, const DecodedProgram& decoded, const std::string& folder) {
  ExtractSummary summary;
  const fs::path base = fs::u8path(folder);
  for (const DecodedGroup& group : decoded.groups) {
    const std::string name = DecodeFromCodePage(DestinationFolderName(group.destination), decoded.textCodePage);
    const fs::path groupFolder = base / fs::u8path(name);
    std::error_code error;
    fs::create_directories(groupFolder, error);
    if (error) {
      summary.problems.push_back({groupFolder.u8string(), "cannot create the folder: " + error.message()});
      continue;
    }
    for (const DecodedEntry& entry : group.entries) ExtractEntry(program, entry, groupFolder, decoded.textCodePage, summary);
  }
  return summary;
}

}  // namespace tlvbuild
