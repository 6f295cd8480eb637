// Languages by their short codes ("en", "de"): the primary language id that
// the program compares with the user's language, and the single-byte code
// page its texts are written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tlvbuild {

struct LanguageInfo {
  const char* code;  // ISO 639-1
  std::uint16_t id;  // primary language id, 1..97
  const char* englishName;
  int codePage;  // Windows ANSI code page of the texts
};

const std::vector<LanguageInfo>& KnownLanguages();

// Null when the code is unknown.
const LanguageInfo* FindLanguageByCode(std::string_view code);
const LanguageInfo* FindLanguageById(std::uint16_t id);

// The ANSI code page usually paired with a language id; 1252 when unknown.
int DefaultCodePageForLanguage(std::uint16_t id);

}  // namespace tlvbuild
