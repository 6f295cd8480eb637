/*
 * Reads typed values out of one TOML table of a project file, turning every problem into a
 * diagnostic rather than a failure. Each typed getter reaches its value through Node, directly or
 * by way of String, and Node records the key in known_, so ReportUnknownKeys, called once reading
 * is done, flags every key nobody read. The getters build on one another: Ansi converts what
 * String returns, ColumnAnsi adds a comma check, and Choice and Rgb interpret a string.
 * Diagnostics point at the key's value, falling back to the table.
 */
#include "ascii.h"
#include "toml_fields.h"

#include <algorithm>
#include <cctype>

#include "code_page.h"

namespace tlvbuild {

namespace {

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace

SourcePosition PositionOf(const toml::source_region& region, const std::string& file) {
  SourcePosition where;
  where.file = file;
  where.line = static_cast<int>(region.begin.line);
  where.column = static_cast<int>(region.begin.column);
  return where;
}

std::optional<std::uint32_t> ParseRgb(std::string_view text) {
  // Exactly a '#' and six hex digits, so the value fits in 24 bits: "#1E90FF" gives 0x1E90FF.
  if (text.size() != 7 || text[0] != '#' || !IsHexText(text.substr(1))) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(std::string(text.substr(1)), nullptr, 16));
}

TableReader::TableReader(const toml::table& table, std::string what, std::string file,
                         Diagnostics& diagnostics)
    : table_(table), what_(std::move(what)), file_(std::move(file)), diagnostics_(diagnostics) {}

// Only tests presence; unlike Node it does not mark the key as known.
bool TableReader::Has(std::string_view key) const { return table_.contains(key); }

const toml::node* TableReader::Node(std::string_view key) {
  // Recorded even when the key is absent, so a key any getter asked for is never reported as
  // unknown; repeated reads merely add duplicates.
  known_.emplace_back(key);
  return table_.get(key);
}

SourcePosition TableReader::Where() const { return PositionOf(table_.source(), file_); }

SourcePosition TableReader::WhereKey(std::string_view key) const {
  const toml::node* node = table_.get(key);
  // A source line of 0 means toml++ holds no position for the value; like an absent key, it falls
  // back to the table's position.
  if (node == nullptr || node->source().begin.line == 0) return Where();
  return PositionOf(node->source(), file_);
}

void TableReader::Error(std::string_view key, std::string problem, std::string fix) {
  diagnostics_.Add(WhereKey(key), std::move(problem), std::move(fix));
}

void TableReader::WrongType(std::string_view key, const char* expected) {
  Error(key, Quote(key) + " in " + what_ + " has a value of the wrong kind",
        "Write it as " + std::string(expected) + ".");
}

bool TableReader::Require(std::string_view key, const std::string& fix) {
  // Marking the key here keeps ReportUnknownKeys quiet about a required key that no getter reads.
  known_.emplace_back(key);
  if (Has(key)) return true;
  diagnostics_.Add(Where(), what_ + " has no " + Quote(key), fix);
  return false;
}

std::optional<std::string> TableReader::String(std::string_view key) {
  const toml::node* node = Node(key);
  if (node == nullptr) return std::nullopt;
  if (!node->is_string()) {
    WrongType(key, "a string in double or single quotes");
    return std::nullopt;
  }
  std::string text = node->as_string()->get();
  // A value holding U+0000 is rejected with a diagnostic instead of being returned.
  if (text.find('\0') != std::string::npos) {
    Error(key, Quote(key) + " in " + what_ + " holds a NUL character",
          "Remove the \\u0000 from the text.");
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> TableReader::Ansi(std::string_view key, int codePage) {
  std::optional<std::string> text = String(key);
  if (!text) return std::nullopt;
  // Conversion follows the string checks; ConvertText gets the value's position and a label naming
  // key and table.
  return ConvertText(*text, codePage, WhereKey(key), Quote(key) + " in " + what_, diagnostics_);
}

std::optional<std::string> TableReader::ColumnAnsi(std::string_view key, int codePage) {
  std::optional<std::string> text = Ansi(key, codePage);
  if (!text) return std::nullopt;
  // The comma is looked for after conversion, in the bytes that will be stored.
  if (text->find(',') != std::string::npos) {
    Error(key, Quote(key) + " in " + what_ + " holds a comma, which the setup program reads as the end of the field",
          "Remove the comma; the setup program has no way to carry one here.");
    return std::nullopt;
  }
  return text;
}

std::optional<bool> TableReader::Bool(std::string_view key) {
  const toml::node* node = Node(key);
  if (node == nullptr) return std::nullopt;
  if (!node->is_boolean()) {
    WrongType(key, "true or false");
    return std::nullopt;
  }
  return node->as_boolean()->get();
}

std::optional<std::int64_t> TableReader::Integer(std::string_view key, std::int64_t min,
                                                 std::int64_t max) {
  const toml::node* node = Node(key);
  if (node == nullptr) return std::nullopt;
  if (!node->is_integer()) {
    WrongType(key, "a whole number");
    return std::nullopt;
  }
  const std::int64_t value = node->as_integer()->get();
  // Bounds are inclusive: with min 0 and max 255, 255 passes and 256 yields a diagnostic and
  // nothing.
  if (value < min || value > max) {
    Error(key, Quote(key) + " in " + what_ + " is " + std::to_string(value) + ", outside " +
                   std::to_string(min) + " to " + std::to_string(max),
          "Choose a number from " + std::to_string(min) + " to " + std::to_string(max) + ".");
    return std::nullopt;
  }
  return value;
}

std::optional<std::int64_t> TableReader::Choice(std::string_view key, const Vocabulary& words) {
  std::optional<std::string> word = String(key);
  if (!word) return std::nullopt;
  std::optional<std::int64_t> value = FindValue(words, *word);
  if (value) return value;
  std::vector<std::string> names;
  for (const NamedValue& entry : words) names.emplace_back(entry.name);
  const std::string suggestion = SuggestSpelling(*word, names);
  std::string fix = "Write " + ListNames(words) + ".";
  // A close spelling from SuggestSpelling goes before the list of all choices.
  if (!suggestion.empty()) fix = "Did you mean " + Quote(suggestion) + "? " + fix;
  Error(key, Quote(key) + " in " + what_ + " is " + Quote(*word) + ", which is not one of the choices",
        fix);
  return std::nullopt;
}

std::optional<std::vector<std::string>> TableReader::Strings(std::string_view key) {
  const toml::node* node = Node(key);
  if (node == nullptr) return std::nullopt;
  // A lone string counts as a one-element list.
  if (node->is_string()) return std::vector<std::string>{node->as_string()->get()};
  const toml::array* array = node->as_array();
  std::vector<std::string> texts;
  // One non-string element rejects the whole array; an empty array passes as an empty list.
  bool allStrings = array != nullptr;
  if (array != nullptr) {
    for (const toml::node& element : *array) {
      if (!element.is_string()) allStrings = false;
      else texts.push_back(element.as_string()->get());
    }
  }
  if (!allStrings) {
    WrongType(key, "a string or an array of strings");
    return std::nullopt;
  }
  return texts;
}

std::optional<std::uint32_t> TableReader::Rgb(std::string_view key) {
  std::optional<std::string> text = String(key);
  if (!text) return std::nullopt;
  std::optional<std::uint32_t> rgb = ParseRgb(*text);
  if (!rgb) {
    Error(key, Quote(key) + " in " + what_ + " is " + Quote(*text) + ", which is no colour",
          "Write a colour as \"#RRGGBB\", for example \"#1E90FF\".");
  }
  return rgb;
}

const toml::table* TableReader::Table(std::string_view key) {
  const toml::node* node = Node(key);
  if (node == nullptr) return nullptr;
  if (!node->is_table()) {
    WrongType(key, "a table");
    return nullptr;
  }
  return node->as_table();
}

std::vector<const toml::table*> TableReader::Tables(std::string_view key) {
  std::vector<const toml::table*> tables;
  const toml::node* node = Node(key);
  if (node == nullptr) return tables;
  const toml::array* array = node->as_array();
  bool ok = array != nullptr;
  if (array != nullptr) {
    for (const toml::node& element : *array) {
      if (!element.is_table()) ok = false;
      else tables.push_back(element.as_table());
    }
  }
  if (!ok) {
    // All or nothing: tables collected before a bad element are dropped. An absent key and an
    // empty array both give an empty list with no diagnostic.
    tables.clear();
    Error(key, Quote(key) + " must be a list of tables",
          "Write each entry under its own [[" + std::string(key) + "]] header.");
  }
  return tables;
}

void TableReader::ReportUnknownKeys() {
  for (auto&& [key, node] : table_) {
    const std::string name(key.str());
    // Keys recorded by a getter or Require are skipped; any other key is reported, with a
    // suggestion drawn only from the recorded keys.
    if (std::find(known_.begin(), known_.end(), name) != known_.end()) continue;
    std::vector<std::string> known(known_.begin(), known_.end());
    const std::string suggestion = SuggestSpelling(name, known);
    std::string fix = suggestion.empty() ? "Remove it; docs/project-file.md lists every key."
                                         : "Did you mean " + Quote(suggestion) + "?";
    SourcePosition where = PositionOf(key.source(), file_);
    if (where.line == 0) where = Where();
    diagnostics_.Add(where, "unknown key " + Quote(name) + " in " + what_, fix);
  }
}

}  // namespace tlvbuild
