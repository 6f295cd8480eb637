// The program fills its messages with the single-byte wsprintf of Windows:
// %s takes one of its string values; "%%" is a percent sign. A message for
// which the program has no values is shown as it stands. A text that asks
// for more values than the program passes reads stray memory, so texts are
// checked against the values each message receives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tlvbuild {

struct Placeholder {
  std::string spec;    // as written, e.g. "%s" or "%-20.5hs"
  bool takesAnsiText;  // a %s that reads a single-byte string
};

// Parses the placeholders in order. A "%" that starts none is reported in
// `problem` (the function then returns false).
bool ParsePlaceholders(std::string_view text, std::vector<Placeholder>& placeholders,
                       std::string& problem);

struct PlaceholderCheck {
  bool ok = true;
  std::string problem;  // what is wrong
  std::string fix;      // a sentence on how to put it right
};

// `values` names what the program passes, in order (empty: shown as it stands).
PlaceholderCheck CheckMessagePlaceholders(std::string_view text,
                                          const std::vector<const char*>& values);

}  // namespace tlvbuild
