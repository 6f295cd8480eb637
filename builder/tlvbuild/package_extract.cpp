/*
 * Writes the files of a decoded setup program to disk, one folder per group below the chosen
 * extraction folder. ExtractFiles turns each group's destination into a folder name with
 * DestinationFolderName. ExtractEntry then splits each entry's backslash path, refuses any
 * component the plain-name rule rejects, and converts each part from the code page to UTF-8.
 * WriteEntryData writes the stored bytes, inflating compressed ones in 64 KiB pieces. An entry
 * whose bytes fail to write, or do not make exactly its declared size, is deleted and noted in the
 * summary, and extraction goes on.
 */
#include "package_extract.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "base/package_rules.h"
#include "code_page.h"
#include "file_metadata.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

// Keeps empty pieces: "a\b" gives {"a","b"}, "a\" gives {"a",""} and "" gives {""}. The `<=` is
// what lets the piece after a trailing backslash be pushed.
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

// A component that cannot leave the extraction folder or name a device: the setup program's own rule.
bool IsSafeComponent(const std::string& name) { return IsPlainName(name.c_str()); }

// Whole needs both a good stream and exactly the declared byte count; WrongSize covers short, long
// or unfinished data; Failed covers stream errors.
enum class Written { Whole, WrongSize, Failed };

// Writes the stored bytes, inflated a piece at a time when compressed, so that memory stays small
// whatever the entry declares. Only exactly `size` bytes are whole, as in the setup program.
Written WriteEntryData(const fs::path& path, const std::uint8_t* data, std::uint32_t length, bool compressed,
                       std::uint32_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!compressed) {
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    return !out ? Written::Failed : length == size ? Written::Whole : Written::WrongSize;
  }
  // Zero-initialising leaves zalloc and zfree null, so zlib uses its default allocator.
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return Written::Failed;
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = length;
  std::vector<char> piece(1 << 16);
  std::uint64_t total = 0;
  int code = Z_OK;
  // Stops as soon as the count passes `size`, so oversized data costs at most one extra piece.
  // Example: size 100000 gives 65536 after the first piece and 131072 after the second, then the
  // loop ends and the result is WrongSize.
  while (code == Z_OK && total <= size && out) {
    zs.next_out = reinterpret_cast<Bytef*>(piece.data());
    zs.avail_out = static_cast<uInt>(piece.size());
    code = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = piece.size() - zs.avail_out;
    total += produced;
    // The piece that pushes the count past `size` is not written.
    if (total <= size) out.write(piece.data(), static_cast<std::streamsize>(produced));
  }
  inflateEnd(&zs);
  // A stream that ends with a sync flush stops with Z_BUF_ERROR once its input is used up.
  const bool ended = code == Z_STREAM_END || code == Z_BUF_ERROR;
  // Checked before the size, so a write error is reported as Failed even when the count is also
  // off.
  if (!out) return Written::Failed;
  return ended && total == size ? Written::Whole : Written::WrongSize;
}

// Forty bytes hold "file offset 0x" plus up to sixteen hex digits.
std::string Where(const DecodedEntry& entry) {
  char text[40];
  std::snprintf(text, sizeof text, "file offset 0x%llX", static_cast<unsigned long long>(entry.fileOffset));
  return text;
}

void ExtractEntry(const tlv::Bytes& program, const DecodedEntry& entry, const fs::path& groupFolder, int codePage,
                  ExtractSummary& summary) {
  fs::path target = groupFolder;
  for (const std::string& part : SplitPath(entry.path)) {
    // One bad component skips the whole entry before anything is created.
    if (!IsSafeComponent(part)) {
      summary.problems.push_back({Where(entry), "the name \"" + entry.path + "\" would leave the folder; skipped"});
      return;
    }
    // Each part is decoded to UTF-8 separately and handed to u8path, so non-ASCII names land
    // correctly on any platform.
    target /= fs::u8path(DecodeFromCodePage(part, codePage));
  }
  std::error_code error;
  if (entry.isFolder) {
    fs::create_directories(target, error);
    ++summary.folders;
    return;
  }
  // A parent that cannot be made shows up later as Failed when the file cannot be opened.
  fs::create_directories(target.parent_path(), error);
  const std::uint8_t* stored = program.data() + entry.dataOffset;
  const Written written = WriteEntryData(target, stored, entry.storedSize, entry.compressed(), entry.size);
  if (written != Written::Whole) {
    // Removing the partial file leaves only whole files in the extraction folder.
    fs::remove(target, error);
    summary.problems.push_back({Where(entry), written == Written::Failed
                                                  ? "cannot write " + target.u8string()
                                                  : "the data of \"" + entry.path + "\" do not make its " +
                                                        std::to_string(entry.size) + " bytes; skipped"});
    return;
  }
  // Only the last-write time is put back; the creation and access times in the entry are not.
  WriteFileTime(target.u8string(), entry.lastWriteTime);
  ++summary.files;
  summary.bytes += entry.size;
}

}  // namespace

// Strips '%', '<', '>' and ':' from each part, drops parts the plain-name rule rejects and joins
// the rest with '/'. If every part is dropped, the name is "root".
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
    // The folder name is built from code-page bytes and only then decoded. Groups with the same
    // destination share one folder.
    const std::string name = DecodeFromCodePage(DestinationFolderName(group.destination), decoded.textCodePage);
    const fs::path groupFolder = base / fs::u8path(name);
    std::error_code error;
    fs::create_directories(groupFolder, error);
    // A group whose folder cannot be made is skipped whole; its entries are neither written nor
    // counted.
    if (error) {
      summary.problems.push_back({groupFolder.u8string(), "cannot create the folder: " + error.message()});
      continue;
    }
    for (const DecodedEntry& entry : group.entries) ExtractEntry(program, entry, groupFolder, decoded.textCodePage, summary);
  }
  return summary;
}

}  // namespace tlvbuild
