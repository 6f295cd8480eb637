// Whole-file reads and writes on the host side of a test, for setup programs and logs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tlv_e2e {

std::vector<std::uint8_t> ReadHostFile(const std::string& path);

// Creates the missing folders on the way.
void WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteHostText(const std::string& path, const std::string& text);

}  // namespace tlv_e2e
