// Typed reading of one TOML table of a project file. Every read marks its
// key as known; wrong types and bad values become diagnostics that point at
// the value, and ReportUnknownKeys() then names every key nobody asked for.
#pragma once

#include <toml++/toml.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "code_page.h"
#include "diagnostics.h"
#include "vocabulary.h"

namespace tlvbuild {

class TableReader {
 public:
  // `what` names the table in messages, e.g. "[[files]]" or "the top level".
  TableReader(const toml::table& table, std::string what, std::string file,
              Diagnostics& diagnostics);

  bool Has(std::string_view key) const;
  // The value, marking the key as known; null when absent.
  const toml::node* Node(std::string_view key);

  // Each returns nothing when the key is absent or its value is wrong (the
  // latter with a diagnostic).
  std::optional<std::string> String(std::string_view key);
  std::optional<std::string> Ansi(std::string_view key, int codePage);
  // Text that goes into a comma-separated entry of the settings.
  std::optional<std::string> ColumnAnsi(std::string_view key, int codePage);
  std::optional<bool> Bool(std::string_view key);
  std::optional<std::int64_t> Integer(std::string_view key, std::int64_t min, std::int64_t max);
  std::optional<std::int64_t> Choice(std::string_view key, const Vocabulary& words);
  // A string or an array of strings.
  std::optional<std::vector<std::string>> Strings(std::string_view key);
  // 0xRRGGBB from "#RRGGBB".
  std::optional<std::uint32_t> Rgb(std::string_view key);
  const toml::table* Table(std::string_view key);
  // An array whose every element is a table ([[name]] or [ {..}, {..} ]).
  std::vector<const toml::table*> Tables(std::string_view key);

  // Reports a key that must be there; returns false when it is missing.
  bool Require(std::string_view key, const std::string& fix);

  SourcePosition Where() const;                       // the table itself
  SourcePosition WhereKey(std::string_view key) const;  // the key's value, or the table
  void Error(std::string_view key, std::string problem, std::string fix);
  void ReportUnknownKeys();

  const std::string& what() const { return what_; }
  const std::string& file() const { return file_; }
  Diagnostics& diagnostics() { return diagnostics_; }

 private:
  void WrongType(std::string_view key, const char* expected);

  const toml::table& table_;
  std::string what_;
  std::string file_;
  Diagnostics& diagnostics_;
  std::vector<std::string> known_;
};

SourcePosition PositionOf(const toml::source_region& region, const std::string& file);

// 0xRRGGBB from "#RRGGBB"; nothing for any other text.
std::optional<std::uint32_t> ParseRgb(std::string_view text);

}  // namespace tlvbuild
