// Letter case and digits of plain ASCII. Windows compares names without
// regard to case; for the words of a project file and the names tlvbuild
// checks, ASCII folding is what matters, and it never depends on a locale.
#pragma once

#include <string>
#include <string_view>

namespace tlvbuild {

char ToLowerAscii(char c);
std::string ToLowerAscii(std::string_view text);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// Non-empty and only these characters.
bool IsDecimalText(std::string_view text);
bool IsHexText(std::string_view text);

}  // namespace tlvbuild
