// Code page conversion through the Win32 code page functions.
#include <windows.h>

#include "code_page.h"

namespace tlvbuild {

namespace {

std::wstring WidenUtf8(std::string_view utf8) {
  // The first call, with no buffer, only counts the UTF-16 units needed; the second call fills a
  // string of that size. MB_ERR_INVALID_CHARS makes the conversion fail rather than substitute
  // characters.
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                         static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                      wide.data(), length);
  return wide;
}

// False when some character has no exact place in the code page.
bool NarrowExactly(const std::wstring& wide, int codePage, std::string& out) {
  out.clear();
  // An empty input would make the length query return 0, which the check below treats as failure,
  // so it is answered first.
  if (wide.empty()) return true;
  BOOL usedDefault = FALSE;
  // WC_NO_BEST_FIT_CHARS stops a character from mapping to a look-alike, so usedDefault is set
  // whenever some character has no exact byte in the code page.
  const int length = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(),
                                         static_cast<int>(wide.size()), nullptr, 0, nullptr,
                                         &usedDefault);
  if (length <= 0 || usedDefault) return false;
  out.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      out.data(), length, nullptr, &usedDefault);
  return !usedDefault;
}

std::string Utf8Of(const std::wstring& wide) {
  if (wide.empty()) return "";
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), length,
                      nullptr, nullptr);
  return out;
}

}  // namespace

// IsValidCodePage returns nonzero only for code pages installed on this system.
bool IsSupportedCodePage(int codePage) { return IsValidCodePage(codePage) != 0; }

bool ConvertUtf8ToCodePage(std::string_view utf8, int codePage, std::string& out,
                           std::string& problem) {
  const std::wstring wide = WidenUtf8(utf8);
  if (NarrowExactly(wide, codePage, out)) return true;
  // Find the first character that fails, to name it.
  for (std::size_t i = 0; i < wide.size(); ++i) {
    // A high surrogate followed by another unit starts a pair. Testing the two units together
    // names a character beyond U+FFFF as one character.
    const bool pair = i + 1 < wide.size() && wide[i] >= 0xD800 && wide[i] <= 0xDBFF;
    const std::wstring one = wide.substr(i, pair ? 2 : 1);
    std::string ignored;
    if (!NarrowExactly(one, codePage, ignored)) {
      problem = "the character \"" + Utf8Of(one) + "\" has no place in code page " +
                std::to_string(codePage);
      return false;
    }
    // Skips the low surrogate that was just tested with its pair.
    if (pair) ++i;
  }
  // Reached when every character converts on its own but the whole text did not.
  problem = "the text does not fit code page " + std::to_string(codePage);
  return false;
}

std::string DecodeFromCodePage(std::string_view text, int codePage) {
  if (IsPlainAscii(text)) return std::string(text);
  // An unknown code page falls back to 1252 so that display still yields text.
  const int knownCodePage = IsSupportedCodePage(codePage) ? codePage : 1252;
  const int length = MultiByteToWideChar(knownCodePage, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(knownCodePage, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                      length);
  return Utf8Of(wide);
}

}  // namespace tlvbuild
