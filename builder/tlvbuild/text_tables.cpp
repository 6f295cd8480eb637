/*
 * Turns the texts of each project language into the package's text tables. For each language,
 * LoadBaseTexts gathers entries in a map keyed by table and index, first from the built-in texts
 * and then from the language's texts file, and ApplyOverrides lays the project's overrides over
 * them; a later entry for a slot replaces an earlier one. ReportMissingTexts names slots still
 * empty. Each entry of a shown table is then converted to the code page, gets the product names
 * and, for messages, a placeholder check. ReadTextsFile parses one TOML file into entries,
 * skipping whatever it reports.
 */
#include "ascii.h"
#include "text_tables.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "code_page.h"
#include "embedded_data.h"
#include "languages.h"
#include "placeholders.h"
#include "text_catalogue.h"
#include "toml_fields.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

using SlotKey = std::pair<std::uint8_t, std::uint8_t>;  // table, index
using TextsOfLanguage = std::map<SlotKey, TextsFileEntry>;

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Dotted name for diagnostics: the table's name, a dot, then the slot's name; the slot's table
// number must be one FindTextTableByNumber knows.
std::string SlotName(const TextSlot& slot) {
  return std::string(FindTextTableByNumber(slot.table)->name) + "." + slot.name;
}

void ReadTextsTable(const toml::table& table, const TextTable& info, const std::string& name,
                    std::vector<TextsFileEntry>& entries, Diagnostics& diagnostics) {
  // A key must name a slot of this table and hold a string; a key failing either check gets its
  // diagnostic and is skipped, so the rest of the table is still read.
  for (auto&& [key, node] : table) {
    const std::string textName(key.str());
    const SourcePosition where = PositionOf(node.source(), name);
    const TextSlot* slot = FindTextSlot(info.number, textName);
    if (slot == nullptr) {
      diagnostics.Add(where, "unknown text " + Quote(textName) + " in [" + info.name + "]",
                      "docs/project-file.md lists the texts of every table.");
      continue;
    }
    if (!node.is_string()) {
      diagnostics.Add(where, "the text " + Quote(textName) + " must be a string", "Write it in quotes.");
      continue;
    }
    // The slot's index, not the key's place in the file, decides where the text goes, so texts may
    // come in any order.
    entries.push_back({where, info.number, slot->index, node.as_string()->get()});
  }
}

bool LoadFile(const std::string& path, std::string& content) {
  // Binary mode hands the TOML text to the parser byte for byte, and u8path lets a UTF-8 path with
  // non-ASCII characters resolve.
  std::ifstream in(fs::u8path(path), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return true;
}

// The texts a language starts from: its built-in texts, then its own file.
// False when there are none at all.
bool LoadBaseTexts(const Project& project, const LanguageSpec& language, Diagnostics& diagnostics,
                   TextsOfLanguage& texts) {
  // Each later assignment to the same table and index replaces the entry, so a texts file
  // overrides built-in texts slot by slot while built-in texts still fill the slots it leaves out.
  if (const char* builtIn = FindBuiltInTexts(language.code)) {
    const std::string name = "built-in texts " + language.code + ".toml";
    for (TextsFileEntry& entry : ReadTextsFile(builtIn, name, diagnostics)) {
      texts[{entry.table, entry.index}] = entry;
    }
  }
  if (!language.textsFile.empty()) {
    const std::string path = (fs::u8path(project.folder) / fs::u8path(language.textsFile)).u8string();
    std::string content;
    if (!LoadFile(path, content)) {
      diagnostics.Add(language.where, "the texts file " + Quote(language.textsFile) + " cannot be read",
                      "Check the path; it is relative to the project file.");
      // BuildTextTables skips a language for which this returns false, so an unreadable file drops
      // the language even when built-in texts were loaded.
      return false;
    }
    for (TextsFileEntry& entry : ReadTextsFile(content, language.textsFile, diagnostics)) {
      texts[{entry.table, entry.index}] = entry;
    }
  } else if (FindBuiltInTexts(language.code) == nullptr) {
    diagnostics.Add(language.where, "tlvbuild has no texts for " + Quote(language.code),
                    "Translate builder/texts/en.toml (or the output of 'tlvbuild texts en') and name it under "
                    "[languages.files], e.g. " + language.code + " = \"texts/" + language.code + ".toml\".");
    return false;
  }
  return true;
}

void ReportMissingTexts(const LanguageSpec& language, const TextsOfLanguage& texts,
                        Diagnostics& diagnostics) {
  std::vector<std::string> missing;
  // Runs after the overrides and covers slots of hidden pages too; a missing slot only yields this
  // diagnostic and is absent from the output.
  for (const TextSlot& slot : TextSlots()) {
    if (texts.count({slot.table, slot.index}) == 0) missing.push_back(SlotName(slot));
  }
  if (missing.empty()) return;
  std::string list;
  // At most five names are listed: with eight missing texts the list holds the first five and ends
  // in " and 3 more".
  for (std::size_t i = 0; i < missing.size() && i < 5; ++i) list += (i ? ", " : "") + missing[i];
  if (missing.size() > 5) list += " and " + std::to_string(missing.size() - 5) + " more";
  diagnostics.Add(language.where, "the texts of " + Quote(language.code) + " lack " + list,
                  "Give every text of builder/texts/en.toml in the language's texts file.");
}

// The product names are fixed when the package is built, so they are filled
// in here: some texts (captions on the background window, messages) are
// never expanded by the setup program.
std::string FillProductNames(std::string text, const Project& project) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"%productname%", project.product.fullName}, {"%productshortname%", project.product.shortName}};
  for (const auto& [name, value] : names) {
    // Lowered again for each name, since the first pass changes the text. Positions found in the
    // lowered copy cut the original, which relies on ToLowerAscii keeping the length; with the
    // full name X, "Setup of %ProductName%" becomes "Setup of X".
    const std::string lower = ToLowerAscii(text);
    std::size_t at = lower.find(name);
    std::string result;
    std::size_t done = 0;
    // With no match the loop never runs; result is empty and done is zero, so the text comes back
    // unchanged.
    while (at != std::string::npos) {
      result += text.substr(done, at - done) + value;
      done = at + name.size();
      at = lower.find(name, done);
    }
    text = result + text.substr(done);
  }
  return text;
}

void CheckPlaceholders(const TextsFileEntry& entry, const std::string& filled, const LanguageSpec& language,
                       Diagnostics& diagnostics) {
  // The check runs on the text after the product names are filled in, the same text that is
  // stored.
  if (!IsMessageTable(entry.table)) return;
  const TextSlot* slot = FindTextSlotByIndex(entry.table, entry.index);
  const PlaceholderCheck check = CheckMessagePlaceholders(filled, slot->values);
  if (check.ok) return;
  diagnostics.Add(entry.where, "the " + language.code + " text " + SlotName(*slot) + ": " + check.problem,
                  "Fix the text: " + check.fix + ".");
}

void ApplyOverrides(const Project& project, const LanguageSpec& language, TextsOfLanguage& texts) {
  // An override may fill a slot no file gave; of several overrides for one slot, the last in the
  // list wins.
  for (const TextOverride& override : project.textOverrides) {
    if (override.language != language.id) continue;
    texts[{override.table, override.index}] = {override.where, override.table, override.index, override.text};
  }
}

// Texts of pages the wizard never shows would only make the package larger.
// The uninstall page's texts go with the uninstaller.
bool IsTableShown(const Project& project, std::uint8_t table) {
  // Tables numbered below the size of the page list follow its switch; the uninstall page beyond
  // it is kept only with an uninstaller; every other table is kept.
  if (table < project.pages.size()) return project.pages[table];
  if (table == kUninstallPage) return (project.product.installFlags & tlv::kInstallCreateUninstaller) != 0;
  return true;
}

}  // namespace

std::vector<TextsFileEntry> ReadTextsFile(const std::string& content, const std::string& name,
                                          Diagnostics& diagnostics) {
  std::vector<TextsFileEntry> entries;
  toml::table root;
  try {
    // A syntax error yields one diagnostic and an empty list, so no text of a broken file is used.
    root = toml::parse(content, name);
  } catch (const toml::parse_error& error) {
    const Diagnostic explained =
        ExplainTomlError(PositionOf(error.source(), name), std::string(error.description()),
                         "Fix the TOML syntax of the texts file here.");
    diagnostics.Add(explained.where, explained.problem, explained.fix);
    return entries;
  }
  for (auto&& [key, node] : root) {
    const std::string tableName(key.str());
    const TextTable* info = FindTextTable(tableName);
    if (info == nullptr || !node.is_table()) {
      diagnostics.Add(PositionOf(node.source(), name), "[" + tableName + "] is no text table",
                      "Use the tables of builder/texts/en.toml.");
      continue;
    }
    ReadTextsTable(*node.as_table(), *info, name, entries, diagnostics);
  }
  return entries;
}

std::vector<LocalizedText> BuildTextTables(const Project& project, Diagnostics& diagnostics) {
  std::vector<LocalizedText> tables;
  for (const LanguageSpec& language : project.languages) {
    TextsOfLanguage texts;
    if (!LoadBaseTexts(project, language, diagnostics, texts)) continue;
    ApplyOverrides(project, language, texts);
    ReportMissingTexts(language, texts, diagnostics);
    for (const auto& [key, entry] : texts) {
      // Hidden pages are filtered after the missing-text check, so their texts must still be
      // given.
      if (!IsTableShown(project, entry.table)) continue;
      std::optional<std::string> encoded =
          ConvertText(entry.text, language.codePage, entry.where, "a " + language.code + " text", diagnostics);
      // A text ConvertText cannot convert is left out of the table.
      if (!encoded) continue;
      const std::string filled = FillProductNames(*encoded, project);
      CheckPlaceholders(entry, filled, language, diagnostics);
      tables.push_back({language.id, entry.table, entry.index, filled});
    }
  }
  return tables;
}

}  // namespace tlvbuild
