/*
 * Reads a TOML project file into a Project, table by table, collecting every problem in a
 * Diagnostics list instead of stopping at the first. ReadProjectText parses the text and seeds a
 * Project with default colours. It also seeds a ReadContext that carries the project, the
 * diagnostics, the file path and the variable names a text may reference. It then calls one reader
 * per table in a fixed order; each reader wraps its table in a TableReader, stores what is valid
 * into context.project and reports unknown keys. The order matters because later readers use what
 * earlier ones stored: languages set the code page, product names feed the built-in variables, and
 * wizard pages are decided only after everything else. Any diagnostic makes the read return no
 * project.
 */
#include "ascii.h"
#include "project_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "code_page.h"
#include "languages.h"
#include "project_checks.h"
#include "project_reading.h"
#include "text_catalogue.h"

namespace tlvbuild {

namespace {

namespace fs = std::filesystem;

// FileTimeOfDate and ParseFileTime add this to their tick count, and a count below its negative
// cannot be represented.
constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;  // 1970-01-01 in 100 ns since 1601

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// ---------------------------------------------------------------- [build]

std::optional<std::uint64_t> FileTimeOfDate(const toml::date_time& when) {
  // Days from civil date, proleptic Gregorian calendar.
  const int year = when.date.year - (when.date.month <= 2 ? 1 : 0);
  // Subtracting 399 from a negative year makes the division round toward minus infinity, so years
  // below zero fall into the earlier 400-year era.
  const int era = (year >= 0 ? year : year - 399) / 400;
  // This is always in 0..399 because era was rounded down.
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned month = when.date.month;
  // Months are counted from month 3 so that any leap day falls at the end of the shifted year. For
  // month 3 the formula gives 0, and for month 1 it gives month + 9 = 10, so (153 * 10 + 2) / 5 =
  // 306; day 1 of month 1 is therefore day 306.
  const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + when.date.day - 1;
  // Adds one leap day per four years and takes one away per hundred within the era.
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // The day count is taken relative to the same point that kUnixEpochAsFileTime marks, so adding
  // that constant below gives FILETIME ticks.
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
  std::int64_t seconds = days * 86400 + when.time.hour * 3600 + when.time.minute * 60 +
                         when.time.second;
  // A time with an offset is brought to UTC: +02:00 takes 7200 seconds away. A time without an
  // offset is used as written.
  if (when.offset) seconds -= static_cast<std::int64_t>(when.offset->minutes) * 60;
  // One second is 10,000,000 ticks of 100 ns, and sub-tick nanoseconds are truncated.
  const std::int64_t ticks = seconds * 10000000 + when.time.nanosecond / 100;
  // Times before tick zero have no FILETIME, and returning nothing makes ReadFileTime report the
  // key.
  if (ticks < -static_cast<std::int64_t>(kUnixEpochAsFileTime)) return std::nullopt;
  return kUnixEpochAsFileTime + static_cast<std::uint64_t>(ticks);
}

// Accepts a TOML date-time or a bare date; a bare date is taken at midnight. A string, a number or
// a bare time leaves when empty and is reported as an error.
void ReadFileTime(TableReader& build, ReadContext& context) {
  const toml::node* node = build.Node("file_time");
  if (node == nullptr) return;
  std::optional<toml::date_time> when;
  if (const auto* value = node->as_date_time()) when = value->get();
  if (const auto* value = node->as_date()) when = toml::date_time{value->get(), toml::time{}};
  std::optional<std::uint64_t> fileTime = when ? FileTimeOfDate(*when) : std::nullopt;
  if (!fileTime) {
    build.Error("file_time", "\"file_time\" in [build] must be a date after 1601, like 2024-01-01T00:00:00Z",
                "Write a TOML date-time without quotes, for example file_time = 2024-01-01T00:00:00Z.");
    return;
  }
  // Set only when the key is present and valid; otherwise the project keeps whatever it held.
  context.project.fixedFileTime = fileTime;
}

const Vocabulary& CompressionNames() {
  // Each word maps to the compression level stored in project.compressionLevel: best is 9, none is
  // 0.
  static const Vocabulary words = {{"best", 9}, {"normal", 6}, {"fast", 1}, {"none", 0}};
  return words;
}

void ReadBuild(TableReader& top, ReadContext& context) {
  // Texts outside the language tables follow the first language unless told.
  Project& project = context.project;
  // This runs before the [build] table is looked at, so even a project without [build] takes its
  // code page from its first language. ReadLanguages must therefore run first.
  if (!project.languages.empty()) project.codePage = project.languages.front().codePage;
  const toml::table* table = top.Table("build");
  if (table == nullptr) return;
  TableReader build(*table, "[build]", context.file, context.diagnostics);
  // The range check rejects values outside 37..65535 before IsSupportedCodePage is asked; an
  // unknown page leaves the code page from the first language in place.
  if (auto codePage = build.Integer("codepage", 37, 65535)) {
    if (IsSupportedCodePage(static_cast<int>(*codePage))) {
      project.codePage = static_cast<int>(*codePage);
    } else {
      build.Error("codepage", "code page " + std::to_string(*codePage) + " is unknown",
                  "Use a Windows ANSI code page such as 1252 (Western European) or 1251 (Cyrillic).");
    }
  }
  if (auto level = build.Choice("compression", CompressionNames())) {
    project.compressionLevel = static_cast<int>(*level);
  }
  if (auto output = build.String("output")) project.output = *output;
  if (auto stub = build.String("stub")) project.stub = *stub;
  // Runs before ReportUnknownKeys so that file_time is read like the other keys of the table.
  ReadFileTime(build, context);
  build.ReportUnknownKeys();
}

// -------------------------------------------------------------- [languages]

void ReadLanguageList(TableReader& languages, ReadContext& context) {
  // An absent list defaults to ["en"], while an explicit empty list is an error. Unknown and
  // repeated codes are reported and skipped, and the remaining codes keep their order, so the
  // first valid one decides the default code page.
  std::optional<std::vector<std::string>> codes = languages.Strings("list");
  if (!codes) codes = std::vector<std::string>{"en"};
  if (codes->empty()) {
    languages.Error("list", "the language list is empty", "List at least one language, e.g. list = [\"en\"].");
    return;
  }
  for (const std::string& code : *codes) {
    const LanguageInfo* info = FindLanguageByCode(code);
    if (info == nullptr) {
      languages.Error("list", "unknown language " + Quote(code),
                      "Use a two-letter code such as \"en\", \"de\", \"fr\"; docs/project-file.md lists them.");
      continue;
    }
    // Compares exact codes against the languages already accepted, so a second "en" is caught but
    // "EN" is not treated as the same code.
    const bool repeated = std::any_of(context.project.languages.begin(), context.project.languages.end(),
                                      [&](const LanguageSpec& spec) { return spec.code == code; });
    if (repeated) {
      languages.Error("list", "language " + Quote(code) + " is listed twice", "List each language once.");
      continue;
    }
    LanguageSpec spec;
    // Starts at the list key; ReadLanguageFiles moves it to the language's texts-file line when
    // there is one.
    spec.where = languages.WhereKey("list");
    spec.code = code;
    spec.id = info->id;
    spec.codePage = info->codePage;
    context.project.languages.push_back(spec);
  }
}

// Linear search with exact, case-sensitive codes; returns nullptr when the code was not accepted
// into the list.
LanguageSpec* FindLanguageSpec(Project& project, const std::string& code) {
  for (LanguageSpec& spec : project.languages) {
    if (spec.code == code) return &spec;
  }
  return nullptr;
}

void ReadLanguageFiles(TableReader& languages, ReadContext& context) {
  const toml::table* files = languages.Table("files");
  if (files == nullptr) return;
  for (auto&& [key, node] : *files) {
    const std::string code(key.str());
    SourcePosition where = PositionOf(node.source(), context.file);
    // Only languages accepted by ReadLanguageList can take a texts file, so the list must be read
    // first.
    LanguageSpec* spec = FindLanguageSpec(context.project, code);
    if (spec == nullptr) {
      context.diagnostics.Add(where, "texts file for " + Quote(code) + ", which is not in the language list",
                              "Add " + Quote(code) + " to list in [languages], or remove this line.");
      continue;
    }
    if (!node.is_string()) {
      context.diagnostics.Add(where, "the texts file of " + Quote(code) + " must be a string",
                              "Write the path in quotes, relative to the project file.");
      continue;
    }
    spec->textsFile = node.as_string()->get();
    // Later diagnostics about this language's texts point at its file entry rather than at the
    // list.
    spec->where = where;
  }
}

void ReadLanguages(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("languages");
  if (table == nullptr) {
    // Without a [languages] table, an empty one is read so that the default ["en"] still applies;
    // otherwise the project would have no language.
    toml::table empty;
    TableReader languages(empty, "[languages]", context.file, context.diagnostics);
    ReadLanguageList(languages, context);
    return;
  }
  TableReader languages(*table, "[languages]", context.file, context.diagnostics);
  ReadLanguageList(languages, context);
  if (auto autoSelect = languages.Bool("auto_select")) context.project.autoSelectLanguage = *autoSelect;
  ReadLanguageFiles(languages, context);
  languages.ReportUnknownKeys();
}

// ------------------------------------------------------------------ [texts]

void ReadTextTable(const toml::table& table, const TextTable& info, const LanguageSpec& language,
                   ReadContext& context) {
  // Each key is looked up among the text slots of this table number. An unknown key gets a
  // spelling hint drawn only from the same table's slots. Each accepted text is appended as an
  // override with language id, table number and slot index, so two overrides for the same slot
  // both stay in the list.
  for (auto&& [key, node] : table) {
    const std::string name(key.str());
    SourcePosition where = PositionOf(node.source(), context.file);
    const TextSlot* slot = FindTextSlot(info.number, name);
    if (slot == nullptr) {
      std::vector<std::string> names;
      for (const TextSlot& candidate : TextSlots()) {
        if (candidate.table == info.number) names.emplace_back(candidate.name);
      }
      const std::string suggestion = SuggestSpelling(name, names);
      context.diagnostics.Add(where, "unknown text " + Quote(name) + " in [texts." + language.code + "." + info.name + "]",
                              suggestion.empty() ? "docs/project-file.md lists the texts of every table."
                                                 : "Did you mean " + Quote(suggestion) + "?");
      continue;
    }
    if (!node.is_string()) {
      context.diagnostics.Add(where, "the text " + Quote(name) + " must be a string", "Write it in quotes.");
      continue;
    }
    TextOverride text;
    text.where = where;
    text.language = language.id;
    text.table = info.number;
    text.index = slot->index;
    text.text = node.as_string()->get();
    context.project.textOverrides.push_back(text);
  }
}

void ReadTexts(TableReader& top, ReadContext& context) {
  const toml::table* texts = top.Table("texts");
  if (texts == nullptr) return;
  for (auto&& [languageKey, languageNode] : *texts) {
    const std::string code(languageKey.str());
    SourcePosition where = PositionOf(languageNode.source(), context.file);
    const LanguageSpec* language = FindLanguageSpec(context.project, code);
    // A language entry that is not a table is reported with the same message as an unknown code.
    if (language == nullptr || !languageNode.is_table()) {
      context.diagnostics.Add(where, "[texts." + code + "] names no language of the language list",
                              "Use a code from list in [languages] (default [\"en\"]).");
      continue;
    }
    for (auto&& [tableKey, tableNode] : *languageNode.as_table()) {
      const std::string tableName(tableKey.str());
      const TextTable* info = FindTextTable(tableName);
      // An unknown table name and a non-table value both get a hint drawn from all table names.
      if (info == nullptr || !tableNode.is_table()) {
        std::vector<std::string> names;
        for (const TextTable& table : TextTables()) names.emplace_back(table.name);
        const std::string suggestion = SuggestSpelling(tableName, names);
        context.diagnostics.Add(PositionOf(tableNode.source(), context.file),
                                "[texts." + code + "." + tableName + "] is no text table",
                                suggestion.empty() ? "Use one of the tables of docs/project-file.md."
                                                   : "Did you mean " + Quote(suggestion) + "?");
        continue;
      }
      ReadTextTable(*tableNode.as_table(), *info, *language, context);
    }
  }
}

// -------------------------------------------------------------- [variables]

void ReadVariables(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("variables");
  if (table == nullptr) return;
  // Earlier definitions are expanded first, so keep the order of the file.
  std::vector<std::pair<toml::source_position, std::string>> order;
  // The table's own iteration does not follow the file, so each key's source position is recorded
  // and sorted by line and then column to restore the written order.
  for (auto&& [key, node] : *table) order.emplace_back(key.source().begin, std::string(key.str()));
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first.line != b.first.line ? a.first.line < b.first.line : a.first.column < b.first.column;
  });
  TableReader variables(*table, "[variables]", context.file, context.diagnostics);
  for (const auto& [position, name] : order) {
    // The percent form is what CheckVariablesAndMacros and ExpandProjectVariables compare against.
    const std::string withPercent = "%" + name + "%";
    const std::string problem = CheckVariableName(name);
    if (!problem.empty()) {
      variables.Error(name, "the variable name " + Quote(name) + " " + problem,
                      "Use letters, digits and underscores only.");
      variables.Node(name);
      continue;
    }
    const auto& builtIn = BuiltInVariableNames();
    // Compared without case, so a key "installpath" is refused as %InstallPath% too.
    const bool reserved = std::any_of(builtIn.begin(), builtIn.end(),
                                      [&](const std::string& known) { return EqualsIgnoringCase(known, withPercent); });
    if (reserved) {
      variables.Error(name, withPercent + " is set by tlvbuild itself",
                      "Set it through its own key (install_path, program_group, uninstaller, name or short_name).");
      variables.Node(name);
      continue;
    }
    // The value is converted to the project's code page, so ReadBuild must run first. An accepted
    // variable goes into two lists: project.variables with its value for expansion, and
    // context.variables by name, so that later texts such as wizard paths may reference it.
    if (auto value = variables.Ansi(name, context.project.codePage)) {
      context.project.variables.emplace_back(withPercent, *value);
      context.variables.push_back(withPercent);
    }
  }
}

// ------------------------------------------------------------ [requirements]

struct KeywordList {
  // The TOML key inside [requirements].
  const char* key;
  // The accepted spellings; the matching one is returned in this exact form.
  std::vector<const char*> keywords;
};

// Matching ignores case and returns the listed spelling, so "vista" yields "Vista". An absent key
// gives nothing without an error, while an unknown word is reported together with every accepted
// choice.
std::optional<std::string> ReadKeyword(TableReader& table, const KeywordList& list) {
  std::optional<std::string> word = table.String(list.key);
  if (!word) return std::nullopt;
  for (const char* keyword : list.keywords) {
    if (EqualsIgnoringCase(*word, keyword)) return std::string(keyword);
  }
  std::string choices;
  for (std::size_t i = 0; i < list.keywords.size(); ++i) {
    choices += (i ? ", " : "") + Quote(list.keywords[i]);
  }
  table.Error(list.key, Quote(*word) + " is no release the setup program can test for",
              "Use one of " + choices + ".");
  return std::nullopt;
}

void ReadRequirements(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("requirements");
  if (table == nullptr) return;
  TableReader requirements(*table, "[requirements]", context.file, context.diagnostics);
  const KeywordList windows = {"windows", {"95OSR2", "NT4", "98", "98SE", "ME", "2000", "XP", "2003", "Vista", "7", "8", "8.1", "10", "NT"}};
  const KeywordList directx = {"directx", {"1.0", "2.0", "3.0", "5.0", "6.0", "6.1", "7.0", "8.0", "8.1", "9.0"}};
  const KeywordList browser = {"browser", {"3.0", "3.01", "3.02", "4.0", "4.01", "4.01SP1", "4.01SP2", "5.0",
                                           "5.01", "5.01SP1", "5.01SP2", "5.01SP3", "5.5", "5.5SP1", "5.5SP2",
                                           "6.0", "6.0SP1"}};
  const KeywordList database = {"database", {"97", "97SR1", "97SR2", "2000", "2000SR1", "2000SR2", "XP"}};
  tlv::Requirements result;
  // An absent or rejected keyword becomes an empty string.
  result.minWindows = ReadKeyword(requirements, windows).value_or("");
  result.minDirectX = ReadKeyword(requirements, directx).value_or("");
  result.minBrowser = ReadKeyword(requirements, browser).value_or("");
  result.minDatabaseEngine = ReadKeyword(requirements, database).value_or("");
  result.requireAdministrator = requirements.Bool("administrator").value_or(false);
  // Elevated, a per-user installation would land in the administrator's profile and hive, which is
  // another user's when Windows asks for an administrator's password.
  if (result.requireAdministrator && context.project.scope == InstallScope::PerUser) {
    requirements.Error("administrator",
                       "a per-user setup program (install_scope = \"per-user\") runs without administrator rights",
                       "Remove administrator = true, or use install_scope = \"per-machine\", which needs them anyway.");
  }
  // Stored whenever [requirements] exists, even when every field stayed empty.
  context.project.requirements = result;
  requirements.ReportUnknownKeys();
}

// A per-machine product needs an administrator wherever Windows tells them apart.
void RequireAdministratorForMachineScope(Project& project) {
  // Runs after ReadRequirements so that its flag is not overwritten. Without a [requirements]
  // table it creates an empty Requirements just to carry the flag.
  if (project.scope != InstallScope::PerMachine) return;
  if (!project.requirements) project.requirements = tlv::Requirements{};
  project.requirements->requireAdministrator = true;
}

// ----------------------------------------------------------------- [look]

// Colour words of the product record: a system colour or a COLORREF.
std::optional<std::uint32_t> ReadColourWord(TableReader& table, std::string_view key) {
  // Two words name system colours, and any other value, string or not, goes through table.Rgb.
  const toml::node* node = table.Node(key);
  if (node == nullptr) return std::nullopt;
  if (node->is_string()) {
    const std::string word = node->as_string()->get();
    if (word == "window") return tlv::kSystemWindowColour;
    if (word == "button-face") return tlv::kSystemButtonFaceColour;
  }
  std::optional<std::uint32_t> rgb = table.Rgb(key);
  if (!rgb) return std::nullopt;
  // Reorders 0xRRGGBB into a COLORREF, 0x00BBGGRR: for example 0x112233 becomes 0x332211.
  return (*rgb & 0xFF) << 16 | (*rgb & 0xFF00) | (*rgb >> 16 & 0xFF);
}

std::string HexColour(std::uint32_t rgb) {
  char text[16];
  // Always six upper-case hex digits after "0x", for example 128 gives "0x000080".
  std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(rgb));
  return text;
}

// "face,0xRRGGBB", as the product record carries fonts.
std::optional<std::string> ReadFont(TableReader& look, std::string_view key, ReadContext& context) {
  // Defaults to the face "MS Sans Serif" and colour 0, giving for example "MS Sans
  // Serif,0x000000". A face longer than 31 characters is reported but still returned, so the rest
  // of the project can be checked in the same run.
  const toml::table* table = look.Table(key);
  if (table == nullptr) return std::nullopt;
  TableReader font(*table, "\"" + std::string(key) + "\" in [look]", context.file, context.diagnostics);
  std::string face = font.ColumnAnsi("face", context.project.codePage).value_or("MS Sans Serif");
  if (face.size() > 31) {
    font.Error("face", "the font name is longer than 31 characters", "Use the font's shorter family name.");
  }
  const std::uint32_t colour = font.Rgb("colour").value_or(0);
  font.ReportUnknownKeys();
  return face + "," + HexColour(colour);
}

void ReadLook(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("look");
  if (table == nullptr) return;
  TableReader look(*table, "[look]", context.file, context.diagnostics);
  tlv::ProductRecord& product = context.project.product;
  if (auto font = ReadFont(look, "body_font", context)) product.bodyFont = *font;
  if (auto font = ReadFont(look, "title_font", context)) product.titleFont = *font;
  if (auto colour = ReadColourWord(look, "page_colour")) product.pageBodyColour = *colour;
  if (auto colour = ReadColourWord(look, "frame_colour")) product.frameColour = *colour;
  if (auto colour = ReadColourWord(look, "header_colour")) product.headerBandColour = *colour;
  if (look.Bool("welcome_in_header_colour").value_or(false)) {
    // The flag is only ever set here; leaving the key out or writing false keeps the record's
    // current bits.
    product.lookFlags |= tlv::kLookWelcomeBodyInHeaderColour;
  }
  if (auto colour = ReadColourWord(look, "palette_colour")) context.project.paletteColour = *colour;
  look.ReportUnknownKeys();
}

// ----------------------------------------------------------- [background]

// "left"/"right" or "top"/"bottom"; the near edge when the key is absent.
std::optional<std::string> ReadAnchor(TableReader& table, std::string_view key, const char* far,
                                      const char* near) {
  // An absent key yields the near edge. A present key must be one of the two words, mapped as near
  // = 0 and far = 1; anything else gives nothing, and the caller then drops the entry.
  if (!table.Has(key)) {
    table.Node(key);
    return std::string(near);
  }
  const Vocabulary words = {{near, 0}, {far, 1}};
  std::optional<std::int64_t> value = table.Choice(key, words);
  if (!value) return std::nullopt;
  return std::string(*value ? far : near);
}

void ReadBackgroundText(const toml::table& table, ReadContext& context) {
  TableReader text(table, "[[background.texts]]", context.file, context.diagnostics);
  const int codePage = context.project.codePage;
  // Without text no other key is examined and nothing is stored.
  if (!text.Require("text", "Give the line's text, e.g. text = \"Demo Writer 1.0\".")) return;
  std::optional<std::string> line = text.Ansi("text", codePage);
  // The line is stored wrapped in double quotes, so a quote inside it would end it early.
  if (line && line->find('"') != std::string::npos) {
    text.Error("text", "a background text cannot hold a double quote, which ends it for the setup program",
               "Use single quotes or typographic quotes inside the text.");
    line.reset();
  }
  const auto horizontal = ReadAnchor(text, "horizontal", "right", "left");
  const auto vertical = ReadAnchor(text, "vertical", "bottom", "top");
  // All keys are read before ReportUnknownKeys even when the text is already rejected, so every
  // problem of the entry shows up in one run.
  const auto x = text.Integer("x", -32768, 32767).value_or(0);
  const auto y = text.Integer("y", -32768, 32767).value_or(0);
  const auto face = text.ColumnAnsi("font", codePage).value_or("");
  const auto size = text.Integer("size", 0, 1000).value_or(0);
  const auto width = text.Integer("width", 0, 1000).value_or(0);
  const auto weight = text.Integer("weight", 0, 900).value_or(0);
  // Weights are stored in hundreds; 0 passes this test and is stored as "0".
  if (weight % 100 != 0) {
    text.Error("weight", "the weight " + std::to_string(weight) + " is no multiple of 100",
               "Use 100 to 900: 400 is normal, 700 bold.");
  }
  const bool italic = text.Bool("italic").value_or(false);
  const bool underline = text.Bool("underline").value_or(false);
  const auto colour = text.Rgb("colour").value_or(0xFFFFFF);
  const auto shadow = text.Integer("shadow", 0, 100).value_or(0);
  const auto shadowColour = text.Rgb("shadow_colour").value_or(0);
  text.ReportUnknownKeys();
  // The entry is stored only when the text and both anchors are valid; other errors were reported
  // but do not stop it.
  if (!line || !horizontal || !vertical) return;
  // Weight 700 is written as "7". With defaults the row reads
  // "\"Demo\",left,top,0,0,,0,0,0,0,0,0xFFFFFF,0,0x000000"; the empty face stays as an empty
  // column because only trailing empty columns are dropped.
  context.project.backgroundTexts.push_back(JoinColumns(
      {"\"" + *line + "\"", *horizontal, *vertical, std::to_string(x), std::to_string(y), face,
       std::to_string(size), std::to_string(width), std::to_string(weight / 100),
       italic ? "1" : "0", underline ? "1" : "0", HexColour(colour), std::to_string(shadow),
       HexColour(shadowColour)}));
}

void ReadBackgroundBitmap(const toml::table& table, ReadContext& context) {
  TableReader bitmap(table, "[[background.bitmaps]]", context.file, context.diagnostics);
  if (!bitmap.Require("file", "Name the BMP file, e.g. file = \"logo.bmp\".")) return;
  BackgroundBitmapSpec spec;
  spec.where = bitmap.WhereKey("file");
  // The file is kept as written; the bitmap is not opened here.
  spec.file = bitmap.String("file").value_or("");
  const auto horizontal = ReadAnchor(bitmap, "horizontal", "right", "left");
  const auto vertical = ReadAnchor(bitmap, "vertical", "bottom", "top");
  const auto x = bitmap.Integer("x", -32768, 32767).value_or(0);
  const auto y = bitmap.Integer("y", -32768, 32767).value_or(0);
  bitmap.ReportUnknownKeys();
  if (!horizontal || !vertical) return;
  // Four columns, for example "right,bottom,10,-5".
  spec.placement = JoinColumns({*horizontal, *vertical, std::to_string(x), std::to_string(y)});
  context.project.backgroundBitmaps.push_back(spec);
}

void ReadBackground(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("background");
  if (table == nullptr) return;
  TableReader background(*table, "[background]", context.file, context.diagnostics);
  if (std::optional<std::vector<std::string>> colours = background.Strings("gradient")) {
    // Both colours are parsed only when exactly two strings were given, so a list of one or three
    // is reported as not two colours.
    std::optional<std::uint32_t> top = colours->size() == 2 ? ParseRgb((*colours)[0]) : std::nullopt;
    std::optional<std::uint32_t> bottom = colours->size() == 2 ? ParseRgb((*colours)[1]) : std::nullopt;
    if (top && bottom) {
      context.project.gradient = std::make_pair(*top, *bottom);
    } else {
      background.Error("gradient", "the gradient must be two colours",
                       "Write gradient = [\"#000080\", \"#000000\"] (top colour, bottom colour).");
    }
  }
  if (!background.Bool("title_bar").value_or(true)) {
    // title_bar defaults to true, and only false changes the flags by clearing the title-bar bit.
    context.project.product.lookFlags &= static_cast<std::uint8_t>(~tlv::kLookBackgroundHasTitleBar);
  }
  // Each entry of the [[background.texts]] and [[background.bitmaps]] arrays is read
  // independently, and invalid entries are skipped.
  for (const toml::table* text : background.Tables("texts")) ReadBackgroundText(*text, context);
  for (const toml::table* bitmap : background.Tables("bitmaps")) ReadBackgroundBitmap(*bitmap, context);
  const bool decorated = !context.project.backgroundTexts.empty() || !context.project.backgroundBitmaps.empty();
  // Reported only when the gradient key is missing altogether; a gradient that was written but
  // malformed already got its own error above.
  if (decorated && !context.project.gradient && background.Has("gradient") == false) {
    background.Error("gradient", "background texts and bitmaps need the background window, which the gradient turns on",
                     "Add gradient = [\"#RRGGBB\", \"#RRGGBB\"] to [background].");
  }
  background.ReportUnknownKeys();
}

// ---------------------------------------------------------------- [wizard]

std::optional<PageTextFile> ReadPageTextFile(TableReader& wizard, std::string_view key) {
  // The key's position is kept with the file name so that later problems with the file can point
  // at it.
  std::optional<std::string> file = wizard.String(key);
  if (!file) return std::nullopt;
  return PageTextFile{wizard.WhereKey(key), *file};
}

void ReadShortcutChoices(TableReader& wizard, ReadContext& context) {
  const Vocabulary choices = {{"program_group", tlv::kInstallUserChoosesProgramGroup},
                              {"desktop", tlv::kInstallUserChoosesDesktop},
                              {"quick_launch", tlv::kInstallUserChoosesQuickLaunch}};
  std::uint8_t& flags = context.project.product.installFlags;
  std::optional<std::vector<std::string>> words = wizard.Strings("shortcut_choices");
  if (!words) {
    // An absent key sets the default choice bits; a key that is present but did not read as a list
    // of strings leaves the flags as they are.
    if (!wizard.Has("shortcut_choices")) flags |= 0x0E;
    return;
  }
  for (const std::string& word : *words) {
    std::optional<std::int64_t> bit = FindValue(choices, word);
    if (!bit) {
      wizard.Error("shortcut_choices", Quote(word) + " is no shortcut choice",
                   "Use " + ListNames(choices) + ".");
      continue;
    }
    // Bits are ORed in, so a repeated word does no harm.
    flags |= static_cast<std::uint8_t>(*bit);
  }
}

void ReadPageSwitches(TableReader& wizard, ReadContext& context, std::map<int, bool>& chosen) {
  const toml::table* table = wizard.Table("pages");
  if (table == nullptr) return;
  TableReader pages(*table, "[wizard.pages]", context.file, context.diagnostics);
  for (const NamedValue& page : WizardPageNames()) {
    // Only names known from WizardPageNames are read. Choices are kept by page number and applied
    // in DecidePages, after the data that decides the defaults has been read.
    if (auto on = pages.Bool(page.name)) chosen[static_cast<int>(page.value)] = *on;
  }
  pages.ReportUnknownKeys();
}

void DecidePages(const std::map<int, bool>& chosen, ReadContext& context) {
  Project& project = context.project;
  tlv::PageSwitches& pages = project.pages;
  // Every page starts off, then gets its default: the language page only with more than one
  // language, the licence and readme pages only when a file was given, and the page at index 8
  // only with shortcuts. Explicit choices from [wizard.pages] override all of these.
  pages.fill(false);
  pages[0] = project.languages.size() > 1;
  pages[1] = true;
  pages[2] = project.licence.has_value();
  pages[3] = project.readme.has_value();
  pages[6] = true;
  pages[8] = !project.shortcuts.empty();
  pages[9] = pages[10] = pages[11] = true;
  for (const auto& [page, on] : chosen) pages[static_cast<std::size_t>(page)] = on;
}

void ReadWizard(TableReader& top, ReadContext& context, std::map<int, bool>& chosenPages) {
  const toml::table* table = top.Table("wizard");
  // A missing [wizard] is read as an empty table so that defaults, such as the shortcut choices,
  // still apply.
  toml::table empty;
  TableReader wizard(table ? *table : empty, "[wizard]", context.file, context.diagnostics);
  tlv::ProductRecord& product = context.project.product;
  if (wizard.Bool("compact").value_or(false)) product.installFlags |= tlv::kInstallCompactDialogs;
  // Reset on every read; an absent key leaves no licence or readme page text.
  context.project.licence = ReadPageTextFile(wizard, "licence_file");
  context.project.readme = ReadPageTextFile(wizard, "readme_file");
  // ReadPackagePath checks references against context.variables, so [variables] must have been
  // read before this.
  if (auto launch = ReadPackagePath(wizard, "launch", context)) product.afterInstallProgram1 = *launch;
  if (auto readme = ReadPackagePath(wizard, "open_readme", context)) product.afterInstallProgram2 = *readme;
  ReadShortcutChoices(wizard, context);
  ReadPageSwitches(wizard, context, chosenPages);
  wizard.ReportUnknownKeys();
}

// ------------------------------------------------------------- top level

void ReadPreviousInstall(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("previous_install");
  if (table == nullptr) return;
  TableReader lookup(*table, "\"previous_install\"", context.file, context.diagnostics);
  // Single & makes all three Require calls run, so each missing key gets its own report.
  const bool complete = lookup.Require("root", "Give the registry root, e.g. root = \"HKLM\".") &
                        lookup.Require("key", "Give the registry key that holds the install folder.") &
                        lookup.Require("value", "Give the name of the value that holds the install folder.");
  std::optional<std::int64_t> root = lookup.Choice("root", RegistryRootNames());
  auto key = lookup.ColumnAnsi("key", context.project.codePage);
  auto value = lookup.ColumnAnsi("value", context.project.codePage);
  lookup.ReportUnknownKeys();
  // Stored only when all three parts are valid, as three columns in the form root,key,value, for
  // example "HKLM,Software\Demo,Path".
  if (!complete || !root || !key || !value) return;
  context.project.product.previousInstallLookup =
      JoinColumns({FindName(RegistryRootNames(), *root), *key, *value});
}

std::string CheckShortName(const std::string& name) {
  if (name.empty()) return "is empty";
  // A backslash or a comma is refused, per the error text below, because the short name becomes a
  // registry key name and a line of the install log.
  if (name.find_first_of("\\,") != std::string::npos) return "holds a backslash or a comma";
  if (name.find_first_of("\r\n") != std::string::npos) return "holds a line break";
  return "";
}

void ReadNames(TableReader& top, ReadContext& context) {
  tlv::ProductRecord& product = context.project.product;
  const int codePage = context.project.codePage;
  // Missing names are reported here; the readers below simply find nothing.
  top.Require("name", "Add name = \"Product 1.0\": the full product name that captions show.");
  top.Require("short_name", "Add short_name = \"Product\": it names the Add/Remove Programs entry.");
  if (auto name = top.Ansi("name", codePage)) {
    if (name->empty() || name->find_first_of("\r\n") != std::string::npos) {
      top.Error("name", "the product name is empty or holds a line break", "Write the name on one line.");
    }
    // Stored even after an error so that later defaults, such as the program group, still have a
    // value.
    product.fullName = *name;
  }
  if (auto shortName = top.Ansi("short_name", codePage)) {
    const std::string problem = CheckShortName(*shortName);
    if (!problem.empty()) {
      top.Error("short_name", "the short name " + problem + "; it becomes a registry key name and a line of the install log",
                "Use a plain name such as \"DemoWriter\".");
    }
    product.shortName = *shortName;
  }
}

void ReadInstallScope(TableReader& top, ReadContext& context) {
  const Vocabulary scopes = {{"per-machine", static_cast<std::int64_t>(InstallScope::PerMachine)},
                             {"per-user", static_cast<std::int64_t>(InstallScope::PerUser)}};
  std::optional<std::int64_t> scope = top.Choice("install_scope", scopes);
  // Without the key the project keeps its default scope and no position is recorded.
  if (!scope) return;
  Project& project = context.project;
  project.scope = static_cast<InstallScope>(*scope);
  project.scopeWhere = top.WhereKey("install_scope");
  // The per-user flag goes into the product record so the setup program sees the scope too.
  if (project.scope == InstallScope::PerUser) project.product.installFlags |= tlv::kInstallPerUser;
}

void ReadInstallSettings(TableReader& top, ReadContext& context) {
  Project& project = context.project;
  const int codePage = project.codePage;
  top.Require("install_path", "Add install_path = '<ProgramFiles>\\Product': the folder the product goes to.");
  std::string installPath = "%InstallPath%";
  if (auto path = top.ColumnAnsi("install_path", codePage)) {
    installPath = NormalizeDestination(*path);
    // Checked against no variables at all, so any %Name% written by the author is a problem.
    const std::string problem = CheckVariablesAndMacros(installPath, {});
    // A relative path was put under %InstallPath% above; say so in the words the author wrote.
    const bool relative = installPath.rfind("%InstallPath%", 0) == 0 && (path->empty() || path->front() != '%');
    if (relative) {
      top.Error("install_path", "the install path " + Quote(*path) +
                                    " is relative; it must be a full path or start with a folder macro",
                "Write for example '<ProgramFiles>\\Demo Writer'.");
    } else if (!problem.empty()) {
      top.Error("install_path", "the install path " + problem,
                "Write for example '<ProgramFiles>\\Demo Writer': folder macros are allowed here, variables are not.");
    } else {
      // The per-user check runs only for a path that passed both checks above.
      CheckPerUserPath(top, "install_path", installPath, project);
    }
  }
  // Defaults to the full product name, so ReadNames must run before this.
  std::string group = project.product.fullName;
  if (auto programGroup = top.ColumnAnsi("program_group", codePage)) group = *programGroup;
  std::string uninstaller = "uninstall.exe";
  // The uninstaller is on by default. A boolean false turns it off, true keeps it, and a string
  // names it.
  project.product.installFlags |= tlv::kInstallCreateUninstaller;
  if (const toml::node* node = top.Node("uninstaller"); node != nullptr && node->is_boolean()) {
    if (!node->as_boolean()->get()) project.product.installFlags &= ~tlv::kInstallCreateUninstaller;
  } else if (auto name = top.ColumnAnsi("uninstaller", codePage)) {
    std::string problem = CheckWindowsFileName(*name);
    if (problem.empty() && name->find('\\') != std::string::npos) problem = "holds a backslash";
    // The extension test is case-sensitive and needs at least one character before it:
    // "UNINST.EXE" and ".exe" are both refused.
    const bool isProgram = name->size() > 4 && name->compare(name->size() - 4, 4, ".exe") == 0;
    if (!problem.empty() || !isProgram) {
      top.Error("uninstaller", "the uninstaller name " + (problem.empty() ? "does not end in .exe" : problem),
                "Give a plain file name ending in .exe, e.g. \"uninstall.exe\", or false for no uninstaller.");
    }
    // The name is kept even after an error, so the variables below can still be filled in.
    uninstaller = *name;
  }
  // Inserted at the front, so the built-in variables come before the ones ReadVariables appends
  // later, and ExpandProjectVariables tries them first. Their values are fixed here from the names
  // and paths read so far.
  project.variables.insert(project.variables.begin(),
                           {{"%InstallPath%", installPath},
                            {"%ShortcutsGroup%", group},
                            {"%UninstallerFileName%", uninstaller},
                            {"%ProductName%", project.product.fullName},
                            {"%ProductShortName%", project.product.shortName}});
}

void ReadProductFlags(TableReader& top, ReadContext& context) {
  tlv::ProductRecord& product = context.project.product;
  if (top.Bool("restart").value_or(false)) product.installFlags |= tlv::kInstallRestartAfterwards;
  // Only an explicit false changes anything; it clears the checksum bit.
  if (!top.Bool("verify_checksum").value_or(true)) {
    product.extraFlags &= static_cast<std::uint8_t>(~tlv::kExtraVerifyChecksum);
  }
  // Only an explicit false changes anything; it sets the hide bit.
  if (!top.Bool("web_link").value_or(true)) product.extraFlags |= tlv::kExtraHideWebLink;
}

void CheckComponentReferences(ReadContext& context) {
  // Runs after all readers; names must match exactly, including case.
  for (const FileGroupSpec& group : context.project.fileGroups) {
    if (group.component.empty()) continue;
    const auto& components = context.project.components;
    const bool known = std::any_of(components.begin(), components.end(), [&](const ComponentSpec& c) {
      return c.name == group.component;
    });
    if (!known) {
      context.diagnostics.Add(group.where, "the component " + Quote(group.component) + " is not declared",
                              "Declare it under [[components]] with name = " + Quote(group.component) + ".");
    }
  }
}

std::string LoadTextFile(const std::string& path, bool& ok) {
  // The file is read in binary mode through u8path, so a UTF-8 path is honoured. ok reflects only
  // whether the file opened.
  std::ifstream in(fs::u8path(path), std::ios::binary);
  ok = static_cast<bool>(in);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Only trailing empty columns are dropped, so {"a", "", "b", ""} joins to "a,,b". Commas inside a
// column are not escaped, which is why some readers refuse commas.
std::string JoinColumns(std::vector<std::string> columns) {
  while (!columns.empty() && columns.back().empty()) columns.pop_back();
  std::string joined;
  for (std::size_t i = 0; i < columns.size(); ++i) joined += (i ? "," : "") + columns[i];
  return joined;
}

std::optional<std::string> ReadPackagePath(TableReader& table, std::string_view key,
                                           ReadContext& context) {
  std::optional<std::string> path = table.ColumnAnsi(key, context.project.codePage);
  if (!path) return std::nullopt;
  // Checked against context.variables, which holds the built-in names plus the [variables]
  // accepted so far.
  const std::string problem = CheckVariablesAndMacros(*path, context.variables);
  if (!problem.empty()) {
    table.Error(key, Quote(key) + " " + problem,
                "Define the variable under [variables], or fix the spelling of the variable or macro.");
    // After an error the caller gets nothing and keeps its own default.
    return std::nullopt;
  }
  return path;
}

void CheckPerUserPath(TableReader& table, std::string_view key, const std::string& path, const Project& project) {
  // A per-machine or unset scope needs no check.
  if (project.scope != InstallScope::PerUser) return;
  const ScopeProblem found = CheckPerUserTarget(path, project.variables);
  if (!found.problem.empty()) table.Error(key, Quote(key) + " " + found.problem, found.fix);
}

// -------------------------------------------------------------- [branding]

void ReadBranding(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("branding");
  if (table == nullptr) return;
  TableReader branding(*table, "[branding]", context.file, context.diagnostics);
  BrandingSpec spec;
  spec.where = branding.Where();
  // The branding texts are read in code page 1252 whatever the project's code page is;
  // BrandingColumn reads them again in the project's own code page.
  spec.icon = branding.String("icon").value_or("");
  spec.productName = branding.Ansi("product_name", 1252).value_or(context.project.product.fullName);
  spec.version = branding.String("version").value_or("");
  // Only digits and dots are accepted, and an empty version passes; the first bad character
  // reports once and ends the loop.
  for (char c : spec.version) {
    if ((c < '0' || c > '9') && c != '.') {
      branding.Error("version", "the version " + Quote(spec.version) + " is not numbers and dots",
                     "Write it as \"2.5\" or \"2.5.0.1\".");
      break;
    }
  }
  spec.company = branding.Ansi("company", 1252).value_or("");
  // Defaults to the product name plus " Setup".
  spec.description = branding.Ansi("description", 1252).value_or(spec.productName + " Setup");
  spec.copyright = branding.Ansi("copyright", 1252).value_or("");
  branding.ReportUnknownKeys();
  context.project.branding = spec;
}

// -------------------------------------------------------------- [uninstall_entry]

// A [branding] text read again in the project's code page for the Add/Remove Programs entry. Its own
// problems were reported when [branding] was read; only the comma, which the entry cannot carry, is new.
std::string BrandingColumn(TableReader& top, std::string_view key, ReadContext& context) {
  // A private Diagnostics object swallows problems that ReadBranding already reported. A comma is
  // reported to the real list and yields an empty text, as does a missing [branding].
  const toml::table* table = top.Table("branding");
  if (table == nullptr) return "";
  Diagnostics reported;
  TableReader branding(*table, "[branding]", context.file, reported);
  const std::string text = branding.Ansi(key, context.project.codePage).value_or("");
  if (text.find(',') == std::string::npos) return text;
  context.diagnostics.Add(branding.WhereKey(key),
                          Quote(key) + " in [branding] holds a comma, which the Add/Remove Programs entry cannot carry",
                          "Give the entry its own text without the comma under [uninstall_entry], e.g. publisher = \"Demo Ltd\".");
  return "";
}

// An [uninstall_entry] text; an absent one is taken from [branding], read again in the project's code
// page. Only with an uninstaller: without one there is no entry.
std::string EntryColumn(TableReader* entry, std::string_view key, TableReader& top, std::string_view brandingKey,
                        ReadContext& context) {
  // A key written under [uninstall_entry] always wins, even when it failed to read, in which case
  // the text is empty. Otherwise the [branding] text is used, but only with a branding key to fall
  // back on and an uninstaller to carry the entry; the url has no fallback.
  if (entry != nullptr) {
    std::optional<std::string> own = entry->ColumnAnsi(key, context.project.codePage);
    if (entry->Has(key)) return own.value_or("");
  }
  const bool hasUninstaller = (context.project.product.installFlags & tlv::kInstallCreateUninstaller) != 0;
  if (brandingKey.empty() || !hasUninstaller) return "";
  return BrandingColumn(top, brandingKey, context);
}

void ReadUninstallEntry(TableReader& top, ReadContext& context) {
  UninstallEntrySpec& spec = context.project.uninstallEntry;
  const toml::table* table = top.Table("uninstall_entry");
  std::optional<TableReader> entry;
  // entry stays empty without the table, and own is then null, which sends every column to the
  // fallback.
  if (table != nullptr) entry.emplace(*table, "[uninstall_entry]", context.file, context.diagnostics);
  TableReader* own = entry ? &*entry : nullptr;
  spec.publisher = EntryColumn(own, "publisher", top, "company", context);
  spec.version = EntryColumn(own, "version", top, "version", context);
  spec.url = EntryColumn(own, "url", top, "", context);
  if (entry) {
    // The icon may reference variables and macros and is checked like other package paths.
    spec.icon = ReadPackagePath(*entry, "icon", context).value_or("");
    entry->ReportUnknownKeys();
  }
  // Defaults to the uninstaller program, which the variables inserted by ReadInstallSettings
  // resolve.
  if (spec.icon.empty()) spec.icon = "%InstallPath%\\%UninstallerFileName%";
}

// -------------------------------------------------------------- [sign]

void ReadSigning(TableReader& top, ReadContext& context) {
  const toml::table* table = top.Table("sign");
  if (table == nullptr) return;
  TableReader sign(*table, "[sign]", context.file, context.diagnostics);
  SigningSpec spec;
  spec.where = sign.Where();
  // Missing keys become empty strings, which the checks below treat as absent.
  spec.certificate = sign.String("certificate").value_or("");
  spec.key = sign.String("key").value_or("");
  spec.pkcs12 = sign.String("pkcs12").value_or("");
  spec.passwordVariable = sign.String("password_env").value_or("");
  spec.timestampUrl = sign.String("timestamp_url").value_or("");
  spec.description = sign.String("description").value_or(context.project.product.fullName);
  spec.url = sign.String("url").value_or("");
  const bool pair = !spec.certificate.empty() || !spec.key.empty();
  // Error when both forms or neither are given: certificate and key together set pair, and pkcs12
  // must then be empty, or the other way round.
  if (pair == !spec.pkcs12.empty()) {
    sign.Error("pkcs12", "[sign] needs either certificate and key, or pkcs12",
               "Write certificate = 'cert.pem' and key = 'key.pem', or pkcs12 = 'signing.pfx'.");
  } else if (pair && (spec.certificate.empty() || spec.key.empty())) {
    // The error is attached to the key that is present, because the missing one has no position in
    // the file.
    sign.Error(spec.key.empty() ? "certificate" : "key", "[sign] has a certificate without its key, or a key without its certificate",
               "Give both certificate and key.");
  }
  // The key is still read so that it is not also listed as unknown; only the name of an
  // environment variable is stored, through password_env.
  if (sign.Has("password")) {
    sign.Node("password");
    sign.Error("password", "a password does not belong in the project file",
               "Put it in an environment variable and name that: password_env = \"SIGN_PASSWORD\".");
  }
  sign.ReportUnknownKeys();
  context.project.signing = spec;
}

void ReadProduct(TableReader& top, ReadContext& context) {
  // Order matters: names come first because the install settings default the program group from
  // them, and the scope comes before the settings because the per-user path check reads it.
  ReadNames(top, context);
  ReadInstallScope(top, context);
  ReadInstallSettings(top, context);
  ReadPreviousInstall(top, context);
  ReadProductFlags(top, context);
}

std::optional<Project> ReadProjectText(const std::string& text, const std::string& path,
                                       Diagnostics& diagnostics) {
  toml::table root;
  try {
    // A syntax error gives one explained diagnostic, and nothing else is read.
    root = toml::parse(text, path);
  } catch (const toml::parse_error& error) {
    const Diagnostic explained =
        ExplainTomlError(PositionOf(error.source(), path), std::string(error.description()),
                         "Fix the TOML syntax here: strings in quotes, one key = value per line, [table] headers.");
    diagnostics.Add(explained.where, explained.problem, explained.fix);
    return std::nullopt;
  }
  Project project;
  // A light header band over button-face pages, framed like a dialog.
  project.product.frameColour = tlv::kSystemButtonFaceColour;
  project.product.headerBandColour = tlv::kSystemWindowColour;
  project.file = path;
  // The folder of the project file, kept in UTF-8 like the path.
  project.folder = fs::u8path(path).parent_path().u8string();
  ReadContext context{project, diagnostics, path, {}};
  // Texts may reference the built-in variables from the start, even though their values are only
  // set by ReadInstallSettings.
  for (const std::string& name : BuiltInVariableNames()) context.variables.push_back(name);

  TableReader top(root, "the top level", path, diagnostics);
  // Languages come first because they set the code page, which ReadBuild may change and the later
  // readers use to convert their texts.
  ReadLanguages(top, context);
  ReadBuild(top, context);
  ReadProduct(top, context);
  ReadVariables(top, context);
  ReadRequirements(top, context);
  RequireAdministratorForMachineScope(project);
  ReadLook(top, context);
  ReadBackground(top, context);
  ReadComponents(top, context);
  ReadFileGroups(top, context);
  ReadShortcuts(top, context);
  ReadRegistryValues(top, context);
  ReadIniEntries(top, context);
  ReadProgramsToRun(top, context);
  ReadDllCalls(top, context);
  ReadAssociations(top, context);
  std::map<int, bool> chosenPages;
  // The wizard is read after shortcuts, variables and components so that its paths can reference
  // variables and its page defaults can see the shortcuts.
  ReadWizard(top, context, chosenPages);
  ReadTexts(top, context);
  ReadSigning(top, context);
  ReadBranding(top, context);
  ReadUninstallEntry(top, context);
  // Runs after every reader, so only top-level keys that no reader touched are reported.
  top.ReportUnknownKeys();
  CheckComponentReferences(context);
  // Pages are decided last, once licence, readme, languages and shortcuts are all known.
  DecidePages(chosenPages, context);
  // Any diagnostic, including one the caller had already added to the list, makes the result
  // empty.
  if (!diagnostics.empty()) return std::nullopt;
  return project;
}

std::optional<std::uint64_t> ParseFileTime(const std::string& text) {
  // Up to 12 decimal digits are taken as seconds counted from kUnixEpochAsFileTime; for example
  // "60" gives that constant plus 600,000,000. Twelve digits keep the product below 10^19, well
  // within 64 bits.
  if (text.size() <= 12 && IsDecimalText(text)) {
    return kUnixEpochAsFileTime + std::stoull(text) * 10000000ULL;
  }
  try {
    // Other text is parsed as a TOML value by prefixing a key, so the same date forms as file_time
    // in [build] are accepted. Anything that fails to parse, or is neither a date-time nor a date,
    // gives nothing.
    const toml::table parsed = toml::parse("time = " + text);
    if (const auto* value = parsed["time"].as_date_time()) return FileTimeOfDate(value->get());
    if (const auto* value = parsed["time"].as_date()) return FileTimeOfDate(toml::date_time{value->get(), toml::time{}});
  } catch (const toml::parse_error&) {
  }
  return std::nullopt;
}

std::optional<Project> ReadProjectFile(const std::string& path, Diagnostics& diagnostics) {
  bool ok = false;
  const std::string text = LoadTextFile(path, ok);
  if (!ok) {
    diagnostics.Add({path, 0, 0}, "the project file cannot be read",
                    "Check the path; the project file is the .toml file that describes the setup program.");
    return std::nullopt;
  }
  return ReadProjectText(text, path, diagnostics);
}

}  // namespace tlvbuild
