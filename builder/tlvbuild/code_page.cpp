/*
 * Turns project UTF-8 into single-byte code page text in stages. Plain ASCII is copied as it is.
 * Invalid UTF-8 and unknown code pages are refused with a reason. Only text that passes both
 * checks reaches the platform converter. ConvertText wraps this for project texts and turns a
 * refusal into a diagnostic that names the text and suggests a code page.
 */
#include "code_page.h"

namespace tlvbuild {

bool EncodeForCodePage(std::string_view utf8, int codePage, std::string& out,
                       std::string& problem) {
  // Cleared first, so a failed call never leaves text from an earlier call in `out`.
  out.clear();
  // ASCII is the same in every code page, so this path succeeds even for a code page the system
  // does not know.
  if (IsPlainAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  if (!IsValidUtf8(utf8)) {
    problem = "the text is not valid UTF-8";
    return false;
  }
  if (!IsSupportedCodePage(codePage)) {
    problem = "code page " + std::to_string(codePage) + " is not known to this system";
    return false;
  }
  return ConvertUtf8ToCodePage(utf8, codePage, out, problem);
}

bool IsPlainAscii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    // The lead byte sets the sequence length. Bytes 0x80 to 0xC1 (continuation bytes and overlong
    // two-byte leads) and bytes from 0xF5 up are refused. For example, 0xE2 needs two more bytes
    // of the form 10xxxxxx.
    if (lead < 0x80) length = 1;
    else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
    else return false;
    // A sequence cut off by the end of the text fails here.
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::optional<std::string> ConvertText(const std::string& utf8, int codePage,
                                       const SourcePosition& where, const std::string& what,
                                       Diagnostics& diagnostics) {
  std::string out;
  std::string problem;
  if (EncodeForCodePage(utf8, codePage, out, problem)) return out;
  diagnostics.Add(where, what + ": " + problem,
                  "Use characters of code page " + std::to_string(codePage) +
                      ", or choose another code page with codepage in [build] or per language.");
  return std::nullopt;
}

}  // namespace tlvbuild
