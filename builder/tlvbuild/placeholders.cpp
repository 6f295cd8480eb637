/*
 * Checks message texts against the values the installer passes them. ReadConversion recognises one
 * wsprintf-style conversion: flags, width, precision, an I64/h/l prefix and a type letter, and
 * notes whether it reads a single-byte string. ParsePlaceholders walks a text with it and skips
 * each "%%". For a message with values, CheckMessagePlaceholders requires every conversion to be a
 * single-byte %s and their count to equal the values' count. For a message without values, no "%%"
 * or conversion may appear. Failures come back as a problem sentence and a fix sentence.
 */
#include "placeholders.h"

#include <cctype>

namespace tlvbuild {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads one conversion that starts at text[at] == '%'; returns its length,
// or 0 when none starts there.
std::size_t ReadConversion(std::string_view text, std::size_t at, Placeholder& out) {
  // Example: "%-20.5hs" passes the flag '-', width 20 and ".5", takes prefix "h" and type 's',
  // giving length 8 and single-byte text.
  std::size_t i = at + 1;
  while (i < text.size() && (text[i] == '-' || text[i] == '#' || text[i] == '0')) ++i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
  }
  std::string prefix;
  if (text.substr(i, 3) == "I64") {
    prefix = "I64";
    i += 3;
  } else if (i < text.size() && (text[i] == 'h' || text[i] == 'l')) {
    prefix = text[i];
    ++i;
  }
  // A '%' at the end, or followed only by flags, width or a prefix, starts no conversion.
  if (i >= text.size()) return 0;
  const char type = text[i];
  // Any other letter gives 0, as do "%f" and "% d", since a space is not among the flags read.
  if (std::string_view("cCdisSuxXp").find(type) == std::string_view::npos) return 0;
  out.spec = std::string(text.substr(at, i + 1 - at));
  // "%s", "%hs" and "%hS" count as single-byte text; "%ls", "%S" and "%I64s" do not.
  out.takesAnsiText = (type == 's' && (prefix.empty() || prefix == "h")) ||
                      (type == 'S' && prefix == "h");
  return i + 1 - at;
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string DescribeValues(const std::vector<const char*>& values) {
  std::string list;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Gives "a and b" for two values and "a, b and c" for three.
    if (i > 0) list += i + 1 == values.size() ? " and " : ", ";
    list += values[i];
  }
  return list;
}

std::string CountText(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

PlaceholderCheck Fail(std::string problem, std::string fix) {
  PlaceholderCheck check;
  check.ok = false;
  check.problem = std::move(problem);
  check.fix = std::move(fix);
  return check;
}

// A message without values is not formatted: whatever looks like a
// placeholder reaches the screen unchanged.
PlaceholderCheck CheckUnformattedText(std::string_view text) {
  for (std::size_t at = text.find('%'); at != std::string_view::npos;
       at = text.find('%', at + 1)) {
    if (at + 1 < text.size() && text[at + 1] == '%') {
      return Fail("this message is shown as it stands, so \"%%\" would appear as two percent signs",
                  "write a single % here");
    }
    Placeholder placeholder;
    // A '%' that starts nothing, as in "50% off", passes, because it is shown as written.
    if (ReadConversion(text, at, placeholder) > 0) {
      return Fail("this message receives no values, so " + Quote(placeholder.spec) +
                      " would appear on screen as it is",
                  "remove " + Quote(placeholder.spec) + " from the text");
    }
  }
  return {};
}

}  // namespace

bool ParsePlaceholders(std::string_view text, std::vector<Placeholder>& placeholders,
                       std::string& problem) {
  // On failure the vector keeps the conversions read before the bad '%'.
  placeholders.clear();
  std::size_t at = 0;
  while ((at = text.find('%', at)) != std::string_view::npos) {
    if (at + 1 < text.size() && text[at + 1] == '%') {
      // Skipping both characters makes "%%s" a percent sign followed by 's', not a conversion.
      at += 2;
      continue;
    }
    Placeholder placeholder;
    const std::size_t length = ReadConversion(text, at, placeholder);
    if (length == 0) {
      // The position is counted from 1.
      problem = "the \"%\" at character " + std::to_string(at + 1) + " starts no placeholder";
      return false;
    }
    placeholders.push_back(placeholder);
    at += length;
  }
  return true;
}

PlaceholderCheck CheckMessagePlaceholders(std::string_view text,
                                          const std::vector<const char*>& values) {
  if (values.empty()) return CheckUnformattedText(text);
  std::vector<Placeholder> placeholders;
  std::string problem;
  if (!ParsePlaceholders(text, placeholders, problem)) {
    return Fail(problem, "write %% for a percent sign in this message");
  }
  for (const Placeholder& placeholder : placeholders) {
    // The type is checked before the count, so "%d" is the problem reported even when the count is
    // also off.
    if (!placeholder.takesAnsiText) {
      return Fail(Quote(placeholder.spec) + " does not take text, but every value of this message is text",
                  "use %s");
    }
  }
  if (placeholders.size() != values.size()) {
    return Fail("the text has " + CountText(placeholders.size(), "placeholder", "placeholders") +
                    " but the installer passes " + CountText(values.size(), "value", "values") +
                    " (" + DescribeValues(values) + ")",
                "write exactly " + std::to_string(values.size()) +
                    " %s, in that order (%% for a percent sign)");
  }
  return {};
}

}  // namespace tlvbuild
