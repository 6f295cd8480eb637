// Text in the package is single-byte ANSI of a Windows code page; project
// files, text files and file names arrive as UTF-8. Conversion goes through
// the platform's converter (iconv, or the Win32 code page functions).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "diagnostics.h"

namespace tlvbuild {

// Converts UTF-8 to the code page. On failure returns false and says why in
// `problem` (the first character the code page lacks, or bad UTF-8).
bool EncodeForCodePage(std::string_view utf8, int codePage, std::string& out,
                       std::string& problem);

// Converts code page text to UTF-8 for display; bytes the code page leaves
// undefined become U+FFFD.
std::string DecodeFromCodePage(std::string_view text, int codePage);

bool IsSupportedCodePage(int codePage);

// The platform's part of EncodeForCodePage: `utf8` is valid, not plain ASCII, and the code page is
// supported.
bool ConvertUtf8ToCodePage(std::string_view utf8, int codePage, std::string& out,
                           std::string& problem);

// True when every byte is below 0x80: such text is the same in every code
// page and needs no conversion.
bool IsPlainAscii(std::string_view text);

// True when `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// EncodeForCodePage for project texts: on failure adds a diagnostic at
// `where` that names `what` and says how to fix it.
std::optional<std::string> ConvertText(const std::string& utf8, int codePage,
                                       const SourcePosition& where, const std::string& what,
                                       Diagnostics& diagnostics);

}  // namespace tlvbuild
