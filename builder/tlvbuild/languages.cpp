/*
 * Holds a fixed table of languages, built once on the first call to KnownLanguages because it is a
 * function-local static. The lookups by short code or by primary language id scan the table from
 * the start and return a pointer into it, or null when nothing matches. The ids skip values, so
 * the table is searched rather than indexed by id. The returned pointers stay valid for the whole
 * run.
 */
#include "languages.h"

namespace tlvbuild {

const std::vector<LanguageInfo>& KnownLanguages() {
  static const std::vector<LanguageInfo> languages = {
      {"ar", 0x01, "Arabic", 1256},     {"bg", 0x02, "Bulgarian", 1251},
      {"ca", 0x03, "Catalan", 1252},    {"zh", 0x04, "Chinese", 936},
      {"cs", 0x05, "Czech", 1250},      {"da", 0x06, "Danish", 1252},
      {"de", 0x07, "German", 1252},     {"el", 0x08, "Greek", 1253},
      {"en", 0x09, "English", 1252},    {"es", 0x0A, "Spanish", 1252},
      {"fi", 0x0B, "Finnish", 1252},    {"fr", 0x0C, "French", 1252},
      {"he", 0x0D, "Hebrew", 1255},     {"hu", 0x0E, "Hungarian", 1250},
      {"is", 0x0F, "Icelandic", 1252},  {"it", 0x10, "Italian", 1252},
      {"ja", 0x11, "Japanese", 932},    {"ko", 0x12, "Korean", 949},
      {"nl", 0x13, "Dutch", 1252},      {"no", 0x14, "Norwegian", 1252},
      {"pl", 0x15, "Polish", 1250},     {"pt", 0x16, "Portuguese", 1252},
      {"ro", 0x18, "Romanian", 1250},   {"ru", 0x19, "Russian", 1251},
      {"hr", 0x1A, "Croatian", 1250},   {"sk", 0x1B, "Slovak", 1250},
      {"sq", 0x1C, "Albanian", 1250},   {"sv", 0x1D, "Swedish", 1252},
      {"th", 0x1E, "Thai", 874},        {"tr", 0x1F, "Turkish", 1254},
      {"id", 0x21, "Indonesian", 1252}, {"uk", 0x22, "Ukrainian", 1251},
      {"be", 0x23, "Belarusian", 1251}, {"sl", 0x24, "Slovenian", 1250},
      {"et", 0x25, "Estonian", 1257},   {"lv", 0x26, "Latvian", 1257},
      {"lt", 0x27, "Lithuanian", 1257}, {"vi", 0x2A, "Vietnamese", 1258},
      {"eu", 0x2D, "Basque", 1252},     {"mk", 0x2F, "Macedonian", 1251},
      {"af", 0x36, "Afrikaans", 1252},  {"fo", 0x38, "Faroese", 1252},
      {"ms", 0x3E, "Malay", 1252},      {"sw", 0x41, "Swahili", 1252},
      {"gl", 0x56, "Galician", 1252}};
  return languages;
}

const LanguageInfo* FindLanguageByCode(std::string_view code) {
  for (const LanguageInfo& language : KnownLanguages()) {
    // The comparison is exact and case-sensitive, so "EN" finds nothing.
    if (code == language.code) return &language;
  }
  return nullptr;
}

const LanguageInfo* FindLanguageById(std::uint16_t id) {
  for (const LanguageInfo& language : KnownLanguages()) {
    if (language.id == id) return &language;
  }
  return nullptr;
}

// Example: id 0x19 finds the Russian entry and gives 1251. An id that is not in the table, such as
// 0x17, falls back to 1252.
int DefaultCodePageForLanguage(std::uint16_t id) {
  const LanguageInfo* language = FindLanguageById(id);
  return language ? language->codePage : 1252;
}

}  // namespace tlvbuild
