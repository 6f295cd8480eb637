/*
 * Matches project globs against relative paths without regard to letter case. Both sides are split
 * at slashes into components. MatchParts lines the component lists up, letting "**" take any
 * number of them. MatchComponent handles "*", "?" and classes within one name by recursion, trying
 * every split for "*".
 */
#include "ascii.h"
#include "glob_pattern.h"

#include <cctype>
#include <vector>

namespace tlvbuild {

namespace {

char Fold(char c) { return ToLowerAscii(c); }

// Empty components are dropped, so "/a//b/" gives a and b, and an empty path gives none.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// "[abc]" or "[a-z]" at pattern[at]; sets `length` to the class's length.
bool MatchClass(std::string_view pattern, std::size_t at, char c, std::size_t& length) {
  // An unclosed bracket stands for itself and matches only a literal "[".
  const std::size_t close = pattern.find(']', at + 1);
  if (close == std::string_view::npos) {
    length = 1;
    return Fold(c) == '[';
  }
  length = close - at + 1;
  const std::string_view set = pattern.substr(at + 1, close - at - 1);
  for (std::size_t i = 0; i < set.size(); ++i) {
    // A range needs a character on both sides of the dash, so a dash first or last in the set is
    // literal: "[a-]" matches a or -.
    if (i + 2 < set.size() && set[i + 1] == '-') {
      if (Fold(c) >= Fold(set[i]) && Fold(c) <= Fold(set[i + 2])) return true;
      i += 2;
    } else if (Fold(set[i]) == Fold(c)) {
      return true;
    }
  }
  return false;
}

bool MatchComponent(std::string_view pattern, std::string_view name) {
  if (pattern.empty()) return name.empty();
  if (pattern[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (MatchComponent(pattern.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (pattern[0] == '?') return MatchComponent(pattern.substr(1), name.substr(1));
  if (pattern[0] == '[') {
    std::size_t length = 0;
    if (!MatchClass(pattern, 0, name[0], length)) return false;
    return MatchComponent(pattern.substr(length), name.substr(1));
  }
  return Fold(pattern[0]) == Fold(name[0]) && MatchComponent(pattern.substr(1), name.substr(1));
}

bool MatchParts(const std::vector<std::string_view>& pattern, std::size_t p,
                const std::vector<std::string_view>& path, std::size_t q) {
  if (p == pattern.size()) return q == path.size();
  if (pattern[p] == "**") {
    for (std::size_t skip = q; skip <= path.size(); ++skip) {
      if (MatchParts(pattern, p + 1, path, skip)) return true;
    }
    return false;
  }
  if (q == path.size()) return false;
  return MatchComponent(pattern[p], path[q]) && MatchParts(pattern, p + 1, path, q + 1);
}

}  // namespace

bool HasWildcards(std::string_view text) { return text.find_first_of("*?[") != std::string_view::npos; }

bool MatchGlob(std::string_view pattern, std::string_view path) {
  return MatchParts(SplitComponents(pattern), 0, SplitComponents(path), 0);
}

}  // namespace tlvbuild
