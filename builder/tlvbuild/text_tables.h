// The text tables of a package: for every language of the project, every
// text of the catalogue, from the built-in texts or the language's texts
// file, with the project's overrides applied, the product names filled in,
// converted to the language's code page and checked against what the setup
// program passes into placeholders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "project.h"

namespace tlvbuild {

struct LocalizedText {
  std::uint16_t language = 0;
  std::uint8_t table = 0;
  std::uint8_t index = 0;
  std::string text;  // in the language's code page
};

std::vector<LocalizedText> BuildTextTables(const Project& project, Diagnostics& diagnostics);

// One text of a texts file (UTF-8), before code page conversion.
struct TextsFileEntry {
  SourcePosition where;
  std::uint8_t table = 0;
  std::uint8_t index = 0;
  std::string text;
};

// Reads a texts file in the format of builder/texts/en.toml. `name` names
// it in messages.
std::vector<TextsFileEntry> ReadTextsFile(const std::string& content, const std::string& name,
                                          Diagnostics& diagnostics);

}  // namespace tlvbuild
