// Data built into tlvbuild when it is compiled: the stub that every setup
// program starts with, and the default texts (builder/texts/*.toml).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "little_endian.h"

namespace tlvbuild {

tlv::Bytes EmbeddedStub();

struct BuiltInTextsFile {
  const char* code;     // "en"
  const char* content;  // the file, UTF-8
};
const std::vector<BuiltInTextsFile>& BuiltInTextsFiles();

// Null when tlvbuild has no texts of its own for the language.
const char* FindBuiltInTexts(std::string_view code);

}  // namespace tlvbuild
