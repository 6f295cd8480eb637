// File name patterns of the project file: "*" and "?" within one path
// component, "[abc]" for one of a set, "**" for any number of folders.
// Paths use "/"; letter case is ignored, as Windows ignores it.
#pragma once

#include <string>
#include <string_view>

namespace tlvbuild {

bool HasWildcards(std::string_view text);

// Whether the relative path (components separated by "/") matches.
bool MatchGlob(std::string_view pattern, std::string_view path);

}  // namespace tlvbuild
