/*
 * Whole-file transfers between a test and the host file system. Reading returns every byte of a
 * file, and writing first creates the parent folders, then replaces the file's contents.
 */
#include "host_files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tlv_e2e {

std::vector<std::uint8_t> ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened reads as an empty vector.
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write((const char*)bytes.data(), (std::streamsize)bytes.size());
}

void WriteHostText(const std::string& path, const std::string& text) {
  WriteHostFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace tlv_e2e
