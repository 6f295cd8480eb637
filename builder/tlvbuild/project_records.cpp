// The lists of a project file: files, shortcuts, registry values, INI
// entries, programs, DLL calls, associations and components.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "ascii.h"
#include "project_checks.h"
#include "project_reading.h"

namespace tlvbuild {

namespace {

// Wraps the text in double quotes for messages; quotes inside the text are not escaped.
std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Decimal text of a number, used for numeric columns and for numbers in messages.
std::string Number(std::int64_t value) { return std::to_string(value); }

constexpr std::int64_t kCurrentUserRoot = 1;  // "HKCU" in RegistryRootNames

// ---------------------------------------------------------------- [[files]]

std::optional<std::uint32_t> ReadAttributes(TableReader& files) {
  // Gives nothing when Strings yields nothing, so an absent "attributes" key leaves the group's
  // attributes unset rather than normal.
  std::optional<std::vector<std::string>> words = files.Strings("attributes");
  if (!words) return std::nullopt;
  std::uint32_t attributes = 0;
  for (const std::string& word : *words) {
    std::optional<std::int64_t> bit = FindValue(AttributeNames(), word);
    // An unknown word is reported and skipped, so the remaining words still contribute their bits.
    if (!bit) {
      files.Error("attributes", Quote(word) + " is no file attribute",
                  "Use " + ListNames(AttributeNames()) + ".");
      continue;
    }
    // Bits of several words are OR-ed together; naming the same attribute twice sets its bit once.
    attributes |= static_cast<std::uint32_t>(*bit);
  }
  return attributes == 0 ? 0x80u : attributes;  // FILE_ATTRIBUTE_NORMAL stands alone
}

// Reads one [[files]] table into a FileGroupSpec. The group is appended even when errors were
// reported; the errors in Diagnostics then keep the project from being returned.
void ReadFileGroup(const toml::table& table, ReadContext& context) {
  TableReader files(table, "[[files]]", context.file, context.diagnostics);
  FileGroupSpec group;
  group.where = files.Where();
  // Require reports the missing key with the hint and returns false, so sources stays empty
  // without a second error.
  if (files.Require("source", "Name a folder or a pattern, e.g. source = \"bin\" or source = \"docs/*.txt\".")) {
    std::optional<std::vector<std::string>> sources = files.Strings("source");
    // An empty list is reported but still stored, so the later checks run on the same group.
    if (sources && sources->empty()) {
      files.Error("source", "the source list is empty", "Name at least one folder or pattern.");
    }
    group.sources = sources.value_or(std::vector<std::string>{});
  }
  group.excludes = files.Strings("exclude").value_or(std::vector<std::string>{});
  // Without a readable destination the group installs to the install path itself.
  if (auto destination = files.ColumnAnsi("destination", context.project.codePage)) {
    group.destination = NormalizeDestination(*destination);
  } else {
    group.destination = "%InstallPath%";
  }
  // Checked after normalising, so the variables and macros are found in the form the setup program
  // will see.
  const std::string problem = CheckVariablesAndMacros(group.destination, context.variables);
  if (!problem.empty()) {
    files.Error("destination", "the destination " + problem,
                "Define the variable under [variables], or fix the spelling of the variable or macro.");
  } else {
    // Only checked when the variables and macros are valid, so one bad destination yields a single
    // error.
    CheckPerUserPath(files, "destination", group.destination, context.project);
  }
  // The vocabulary's numbers are cast straight to the enum, so OverwriteRuleNames and
  // ComparisonBasisNames must use the enum's values.
  if (auto rule = files.Choice("overwrite", OverwriteRuleNames())) {
    group.overwrite = static_cast<tlv::OverwriteRule>(*rule);
  }
  if (auto basis = files.Choice("compare", ComparisonBasisNames())) {
    group.compare = static_cast<tlv::ComparisonBasis>(*basis);
  }
  group.shared = files.Bool("shared").value_or(false);
  group.component = files.Ansi("component", context.project.codePage).value_or("");
  // Files are compressed unless compress = false.
  group.compress = files.Bool("compress").value_or(true);
  group.attributes = ReadAttributes(files);
  // Comes after every key has been read, so only keys this reader never touched are reported.
  files.ReportUnknownKeys();
  context.project.fileGroups.push_back(group);
}

// ------------------------------------------------------------ [[shortcuts]]

std::optional<std::string> ShortcutFileOfLocation(TableReader& shortcut, ReadContext& context) {
  // The numbers index both folder arrays below, so their order must match these five entries.
  const Vocabulary locations = {{"program-group", 0}, {"desktop", 1}, {"common-desktop", 2},
                                {"quick-launch", 3}, {"start-menu", 4}};
  // Location is read before name is required, so a bad location is still reported when the name is
  // missing.
  std::optional<std::int64_t> location = shortcut.Choice("location", locations);
  if (!shortcut.Require("name", "Give the shortcut's name, e.g. name = \"Demo Writer\".")) return std::nullopt;
  std::optional<std::string> name = shortcut.ColumnAnsi("name", context.project.codePage);
  if (!location || !name) return std::nullopt;
  const std::string problem = CheckWindowsFileName(*name);
  // A backslash is refused here so that a subfolder can only be given through "file"; the message
  // names the backslash only when CheckWindowsFileName found nothing else.
  if (!problem.empty() || name->find('\\') != std::string::npos) {
    shortcut.Error("name", "the shortcut name " + (problem.empty() ? "holds a backslash" : problem),
                   "Use a plain name; for a subfolder write the whole path with file = '...'.");
    return std::nullopt;
  }
  // A per-machine product's shortcuts are every user's; Quick Launch is each user's own only.
  static const char* const folders[] = {"<Programs>\\%ShortcutsGroup%", "<Desktop>", "<CommonDesktop>",
                                        "<QuickLaunch>", "<StartMenu>"};
  // Per-machine setups use the common folders; "desktop" and "common-desktop" both map to the
  // common desktop, and Quick Launch has no common form.
  static const char* const machineFolders[] = {"<CommonPrograms>\\%ShortcutsGroup%", "<CommonDesktop>",
                                               "<CommonDesktop>", "<QuickLaunch>", "<CommonStartMenu>"};
  const InstallScope scope = context.project.scope;
  // Location 2 is "common-desktop"; the per-machine array maps it, but a per-user setup may not
  // write there.
  if (scope == InstallScope::PerUser && *location == 2) {
    shortcut.Error("location",
                   "a per-user setup program (install_scope = \"per-user\") cannot put a shortcut on the common desktop",
                   "Use location = \"desktop\": the user's own desktop.");
    return std::nullopt;
  }
  // Any scope other than PerMachine uses the user's folders. For location = "desktop" and name =
  // "Demo Writer", per-user gives <Desktop>\Demo Writer.lnk and per-machine gives
  // <CommonDesktop>\Demo Writer.lnk.
  const char* folder = scope == InstallScope::PerMachine ? machineFolders[*location] : folders[*location];
  return std::string(folder) + "\\" + *name + ".lnk";
}

// HOTKEYF_* modifiers in the high byte, the virtual key in the low byte.
std::optional<std::int64_t> ParseHotKey(const std::string& text) {
  // Modifiers are stripped from the front case-insensitively, in any order and as often as they
  // appear, until no prefix matches.
  std::int64_t modifiers = 0;
  std::string rest = text;
  const std::vector<std::pair<std::string, std::int64_t>> names = {
      {"shift+", 1}, {"ctrl+", 2}, {"alt+", 4}};
  bool found = true;
  while (found) {
    found = false;
    const std::string lower = ToLowerAscii(rest);
    for (const auto& [name, bit] : names) {
      // rfind with position 0 tests only for a prefix; at most one name can match a given text, so
      // the stale lower copy is harmless.
      if (lower.rfind(name, 0) == 0) {
        modifiers |= bit;
        rest = rest.substr(name.size());
        found = true;
      }
    }
  }
  std::int64_t key = 0;
  // A single letter or digit is its own key code in upper case, so "ctrl+d" gives 'D'.
  if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
    key = std::toupper(static_cast<unsigned char>(rest[0]));
  } else if (rest.size() >= 2 && ToLowerAscii(rest[0]) == 'f' && rest.size() <= 3 &&
             IsDecimalText(std::string_view(rest).substr(1))) {
    const int number = std::stoi(rest.substr(1));
    if (number < 1 || number > 24) return std::nullopt;
    // F1 is 0x70 and the rest follow in order. "Ctrl+Shift+F5" gives modifiers 2|1 = 3 and key
    // 0x74, so 3 << 8 | 0x74 = 0x374.
    key = 0x70 + number - 1;
  } else {
    return std::nullopt;
  }
  // A key without a modifier is refused.
  if (modifiers == 0) return std::nullopt;
  return modifiers << 8 | key;
}

// 0 means no hot key, both when the key is absent and when it could not be read; in the second
// case an error is already recorded.
std::int64_t ReadHotKey(TableReader& shortcut) {
  std::optional<std::string> text = shortcut.String("hotkey");
  if (!text) return 0;
  std::optional<std::int64_t> hotKey = ParseHotKey(*text);
  if (!hotKey) {
    shortcut.Error("hotkey", Quote(*text) + " is no hot key",
                   "Write modifiers and a key, e.g. \"Ctrl+Alt+D\" or \"Ctrl+Shift+F5\".");
    return 0;
  }
  return *hotKey;
}

void ReadShortcut(const toml::table& table, ReadContext& context) {
  TableReader shortcut(table, "[[shortcuts]]", context.file, context.diagnostics);
  std::optional<std::string> file;
  // Equal answers mean both keys or neither. The three keys are then touched so ReportUnknownKeys
  // does not flag them too.
  if (shortcut.Has("file") == shortcut.Has("location")) {
    shortcut.Error("file", "a shortcut needs either \"file\" or \"location\" with \"name\"",
                   "Write location = \"program-group\" and name = \"...\", or the whole path with file = '...'.");
    shortcut.Node("file");
    shortcut.Node("location");
    shortcut.Node("name");
  } else if (shortcut.Has("file")) {
    file = ReadPackagePath(shortcut, "file", context);
    if (file) CheckPerUserPath(shortcut, "file", *file, context.project);
  } else {
    file = ShortcutFileOfLocation(shortcut, context);
  }
  // Require only reports; ReadPackagePath then gives nothing for a missing target, which stops the
  // entry below.
  shortcut.Require("target", "Name what the shortcut opens, e.g. target = '%InstallPath%\\demo.exe'.");
  auto target = ReadPackagePath(shortcut, "target", context);
  auto arguments = shortcut.ColumnAnsi("arguments", context.project.codePage).value_or("");
  auto workingFolder = ReadPackagePath(shortcut, "working_folder", context).value_or("");
  auto icon = ReadPackagePath(shortcut, "icon", context).value_or("");
  auto iconIndex = shortcut.Integer("icon_index", -65535, 65535).value_or(0);
  auto show = shortcut.Choice("show", ShortcutShowNames()).value_or(1);
  auto hotKey = ReadHotKey(shortcut);
  auto shared = shortcut.Bool("shared").value_or(false);
  shortcut.ReportUnknownKeys();
  // Every key is read before this return, so all problems of the entry are reported at once.
  if (!file || !target) return;
  // The hot key and shared columns are empty when unset, so JoinColumns drops them from the end of
  // the row.
  context.project.shortcuts.push_back(JoinColumns(
      {*file, *target, arguments, workingFolder, icon, Number(iconIndex), Number(show),
       hotKey ? Number(hotKey) : "", shared ? "1" : ""}));
}

// ------------------------------------------------------------- [[registry]]

std::optional<std::string> ReadRegistryData(TableReader& value, std::int64_t type, ReadContext& context) {
  // A missing "value" gives empty data, which is accepted for every type.
  const toml::node* node = value.Node("value");
  if (node == nullptr) return std::string();
  // Type 4 takes an integer in the signed or unsigned 32-bit range, stored as decimal text.
  if (type == 4) {
    std::optional<std::int64_t> number = value.Integer("value", -2147483648LL, 4294967295LL);
    return number ? std::optional<std::string>(Number(*number)) : std::nullopt;
  }
  // Each string of a multi-string value is converted to the project's code page and joined with
  // bars: ["a", "b"] becomes "a|b".
  if (type == 7) {
    std::optional<std::vector<std::string>> strings = value.Strings("value");
    if (!strings) return std::nullopt;
    std::string joined;
    for (std::size_t i = 0; i < strings->size(); ++i) {
      std::optional<std::string> text =
          ConvertText((*strings)[i], context.project.codePage, value.WhereKey("value"), "\"value\"", context.diagnostics);
      if (!text) return std::nullopt;
      if (text->find_first_of(",|") != std::string::npos) {
        value.Error("value", "a string of a multi-string value holds a comma or a bar",
                    "Remove it: the setup program separates the strings at bars and the fields at commas.");
        return std::nullopt;
      }
      joined += (i ? "|" : "") + *text;
    }
    return joined;
  }
  std::optional<std::string> text = value.ColumnAnsi("value", context.project.codePage);
  // Only binary data is checked further; other types keep their text as read.
  if (!text || type != 3) return text;
  // Spaces only separate bytes: "01 ff 7a" becomes "01ff7a", and "01f" is refused for its odd
  // digit count.
  std::string digits;
  for (char c : *text) {
    if (c != ' ') digits += c;
  }
  if (!IsHexText(digits) || digits.size() % 2 != 0) {
    value.Error("value", "binary data must be pairs of hexadecimal digits",
                "Write the bytes in hexadecimal, e.g. value = \"01 ff 7a\".");
    return std::nullopt;
  }
  return digits;
}

// Reads one [[registry]] table into a row of root number, key, name, type number and data.
void ReadRegistryValue(const toml::table& table, ReadContext& context) {
  TableReader value(table, "[[registry]]", context.file, context.diagnostics);
  value.Require("root", "Give the root key, e.g. root = \"HKLM\".");
  value.Require("key", "Give the key path, e.g. key = 'Software\\Demo'.");
  auto root = value.Choice("root", RegistryRootNames());
  auto key = value.ColumnAnsi("key", context.project.codePage);
  auto name = value.ColumnAnsi("name", context.project.codePage).value_or("");
  auto type = value.Choice("type", RegistryTypeNames());
  // Without "type" the value takes type 1; an invalid type stays empty, so its data is not read at
  // all.
  if (!value.Has("type")) type = 1;
  std::optional<std::string> data = type ? ReadRegistryData(value, *type, context) : std::nullopt;
  value.ReportUnknownKeys();
  // A per-user setup may write only under HKCU; any other root ends the entry after one error.
  if (root && *root != kCurrentUserRoot && context.project.scope == InstallScope::PerUser) {
    value.Error("root", "a per-user setup program (install_scope = \"per-user\") writes only to HKCU; " +
                            std::string(FindName(RegistryRootNames(), *root)) + " needs administrator rights",
                "Use root = \"HKCU\" (file types: key = 'Software\\Classes\\...'), or install_scope = \"per-machine\".");
    return;
  }
  // Any piece that failed has already been reported; the row is simply left out.
  if (!root || !key || !type || !data) return;
  context.project.registryValues.push_back(JoinColumns({Number(*root), *key, name, Number(*type), *data}));
}

// ------------------------------------------------------------------ [[ini]]

void ReadIniEntry(const toml::table& table, ReadContext& context) {
  // Reads one [[ini]] table into a row of file, section, key, value and append flag.
  TableReader ini(table, "[[ini]]", context.file, context.diagnostics);
  ini.Require("file", "Name the INI file, e.g. file = '<Windows>\\demo.ini'.");
  ini.Require("section", "Name the section, e.g. section = \"Settings\".");
  auto file = ReadPackagePath(ini, "file", context);
  if (file) CheckPerUserPath(ini, "file", *file, context.project);
  auto section = ini.ColumnAnsi("section", context.project.codePage);
  auto key = ini.ColumnAnsi("key", context.project.codePage).value_or("");
  auto value = ini.ColumnAnsi("value", context.project.codePage).value_or("");
  auto append = ini.Bool("append").value_or(false);
  ini.ReportUnknownKeys();
  if (!file || !section) return;
  // Append is written as "1" or an empty column, which JoinColumns drops at the end of the row.
  context.project.iniEntries.push_back(JoinColumns({*file, *section, key, value, append ? "1" : ""}));
}

// ------------------------------------------------------- stages of [[run]]

std::optional<std::int64_t> ReadStage(TableReader& table) {
  // Without "stage" the entry runs at stage 11.
  const toml::node* node = table.Node("stage");
  if (node == nullptr) return 11;
  // A name is looked up in StageNames; a number is taken directly within -1 to 12.
  if (node->is_string()) return table.Choice("stage", StageNames());
  std::optional<std::int64_t> stage = table.Integer("stage", -1, 12);
  if (!stage) return std::nullopt;
  // Stage n belongs to page n - 1; a stage whose page has no template would never be reached, so
  // it is refused.
  if (IsPageWithoutTemplate(static_cast<int>(*stage) - 1)) {
    table.Error("stage", "stage " + Number(*stage) + " belongs to page " + Number(*stage - 1) +
                             ", which the wizard never shows",
                "Use a stage by page name: " + ListNames(StageNames()) + ".");
    return std::nullopt;
  }
  return stage;
}

// Unlike the "1"/"" columns elsewhere, these flags write "0", so a false flag keeps its column.
std::string Flag(bool on) { return on ? "1" : "0"; }

void ReadProgramToRun(const toml::table& table, ReadContext& context) {
  TableReader run(table, "[[run]]", context.file, context.diagnostics);
  std::optional<std::string> program;
  std::optional<std::string> arguments;
  // Equal answers mean both keys or neither; both are then touched so they are not reported again
  // as unknown.
  if (run.Has("program") == run.Has("open")) {
    run.Error("program", "a [[run]] entry needs either \"program\" or \"open\"",
              "Write program = '...' to start a program, or open = '...' to open a document.");
    run.Node("program");
    run.Node("open");
  } else if (run.Has("open")) {
    // A document is opened by writing the word "open" as the program and the document's path as
    // the arguments.
    program = "open";
    arguments = ReadPackagePath(run, "open", context);
    if (run.Has("arguments")) {
      run.Error("arguments", "a document to open takes no arguments", "Remove \"arguments\", or start a program instead.");
    }
  } else {
    program = ReadPackagePath(run, "program", context);
    arguments = run.ColumnAnsi("arguments", context.project.codePage).value_or("");
  }
  // Touches "arguments" in every branch, so in the "open" case it gets only the error above and
  // not a second one as unknown.
  run.Node("arguments");
  auto workingFolder = ReadPackagePath(run, "working_folder", context).value_or("");
  auto stage = ReadStage(run);
  auto wait = run.Bool("wait").value_or(true);
  auto once = run.Bool("once").value_or(true);
  auto window = run.Choice("window", RunWindowNames()).value_or(0);
  run.ReportUnknownKeys();
  // Wait and once default to true and the window choice to 0.
  if (!program || !arguments || !stage) return;
  context.project.programsToRun.push_back(JoinColumns(
      {*program, *arguments, workingFolder, Number(*stage), Flag(wait), Flag(once), Number(window)}));
}

void ReadDllCall(const toml::table& table, ReadContext& context) {
  TableReader call(table, "[[dll_calls]]", context.file, context.diagnostics);
  call.Require("dll", "Name the DLL, e.g. dll = '%InstallPath%\\demo.dll'.");
  call.Require("function", "Name the exported function, e.g. function = \"DllRegisterServer\".");
  auto dll = ReadPackagePath(call, "dll", context);
  auto function = call.ColumnAnsi("function", context.project.codePage);
  std::vector<std::string> arguments = call.Strings("arguments").value_or(std::vector<std::string>{});
  // Extra arguments are reported, then dropped by the resize below.
  if (arguments.size() > 2) {
    call.Error("arguments", "a DLL function takes at most two string arguments", "Pass one or two strings.");
  }
  std::vector<std::string> converted;
  for (const std::string& argument : arguments) {
    auto text = ConvertText(argument, context.project.codePage, call.WhereKey("arguments"), "\"arguments\"",
                            context.diagnostics);
    // The comma is reported but the text is kept, so the entry is still stored; a failed
    // conversion stores an empty argument.
    if (text && text->find(',') != std::string::npos) {
      call.Error("arguments", "an argument holds a comma, which the setup program reads as the end of the field",
                 "Remove the comma.");
    }
    converted.push_back(text.value_or(""));
  }
  // Pads to exactly two argument columns, so the stage always sits in the fifth column.
  converted.resize(2);
  auto stage = ReadStage(call);
  auto once = call.Bool("once").value_or(true);
  // Without "error_value" the last column is empty and is dropped from the row.
  auto errorValue = call.Integer("error_value", -2147483648LL, 4294967295LL);
  call.ReportUnknownKeys();
  if (!dll || !function || !stage) return;
  context.project.dllCalls.push_back(JoinColumns({*dll, *function, converted[0], converted[1], Number(*stage),
                                                  Flag(once), errorValue ? Number(*errorValue) : ""}));
}

// --------------------------------------------------------- [[associations]]

void ReadAssociation(const toml::table& table, ReadContext& context) {
  TableReader association(table, "[[associations]]", context.file, context.diagnostics);
  const int codePage = context.project.codePage;
  association.Require("extension", "Give the extension with its dot, e.g. extension = \".dmo\".");
  association.Require("prog_id", "Give the programmatic name, e.g. prog_id = \"DemoWriter.Document\".");
  auto extension = association.ColumnAnsi("extension", codePage);
  // The extension needs a dot and at least one character after it; "." alone is refused, and reset
  // keeps the entry from being stored.
  if (extension && (extension->size() < 2 || (*extension)[0] != '.')) {
    association.Error("extension", "the extension must start with a dot", "Write e.g. \".dmo\".");
    extension.reset();
  }
  auto progId = association.ColumnAnsi("prog_id", codePage);
  auto contentType = association.ColumnAnsi("content_type", codePage).value_or("");
  auto description = association.ColumnAnsi("description", codePage).value_or("");
  auto infoTip = association.ColumnAnsi("info_tip", codePage).value_or("");
  auto command = association.ColumnAnsi("command", codePage).value_or("");
  auto icon = ReadPackagePath(association, "icon", context).value_or("");
  auto iconIndex = association.Integer("icon_index", -65535, 65535).value_or(0);
  association.ReportUnknownKeys();
  // Every key is read first, so a per-user project sees all other problems of the entry along with
  // this one.
  if (context.project.scope == InstallScope::PerUser) {
    association.Error("extension",
                      "a per-user setup program (install_scope = \"per-user\") cannot register file types: "
                      "they go to HKEY_CLASSES_ROOT, which needs administrator rights",
                      "Write the user's own file type under [[registry]] with root = \"HKCU\" and "
                      "key = 'Software\\Classes\\.ext', or use install_scope = \"per-machine\".");
    return;
  }
  if (!extension || !progId) return;
  context.project.associations.push_back(JoinColumns(
      {*extension, *progId, contentType, description, infoTip, command, icon, Number(iconIndex)}));
}

// ----------------------------------------------------------- [[components]]

std::optional<std::string> ReadCondition(const toml::table& table, ReadContext& context) {
  // Reads one inline condition table into "File,1,a|b" for any_exists or "File,0,a|b" for
  // any_missing.
  TableReader condition(table, "a component condition", context.file, context.diagnostics);
  const bool exists = condition.Has("any_exists");
  if (exists == condition.Has("any_missing")) {
    condition.Error("any_exists", "a condition needs either \"any_exists\" or \"any_missing\"",
                    "Write { any_exists = ['<System>\\x.dll'] } or { any_missing = [...] }.");
    condition.Node("any_exists");
    condition.Node("any_missing");
    condition.ReportUnknownKeys();
    return std::nullopt;
  }
  const char* key = exists ? "any_exists" : "any_missing";
  // A missing or unreadable list becomes empty and is reported after the loop.
  std::vector<std::string> paths = condition.Strings(key).value_or(std::vector<std::string>{});
  condition.ReportUnknownKeys();
  std::string joined;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    auto path = ConvertText(paths[i], context.project.codePage, condition.WhereKey(key), Quote(key), context.diagnostics);
    if (!path) return std::nullopt;
    if (path->find_first_of(",|") != std::string::npos) {
      condition.Error(key, "a path of a condition holds a comma or a bar",
                      "Remove it: the setup program separates paths at bars and fields at commas.");
      return std::nullopt;
    }
    // Paths are joined with bars; ["a", "b"] gives "a|b".
    joined += (i ? "|" : "") + *path;
  }
  if (paths.empty()) {
    condition.Error(key, "the condition lists no path", "List at least one path.");
    return std::nullopt;
  }
  return std::string("File,") + (exists ? "1" : "0") + "," + joined;
}

// Reads one [[components]] table. The component is appended even when errors were reported.
void ReadComponent(const toml::table& table, ReadContext& context) {
  TableReader component(table, "[[components]]", context.file, context.diagnostics);
  ComponentSpec spec;
  spec.where = component.Where();
  if (component.Require("name", "Give the component a name, e.g. name = \"Help files\".")) {
    spec.name = component.Ansi("name", context.project.codePage).value_or("");
  }
  // A condition that fails is reported and left out; the component keeps the conditions that
  // succeeded.
  for (const toml::table* condition : component.Tables("conditions")) {
    if (auto text = ReadCondition(*condition, context)) spec.conditions.push_back(*text);
  }
  component.ReportUnknownKeys();
  // Each earlier component with the same name gives one error; a missing name counts as the empty
  // name, so two unnamed components also clash.
  for (const ComponentSpec& other : context.project.components) {
    if (other.name == spec.name) {
      component.Error("name", "the component " + Quote(spec.name) + " is declared twice", "Give each component its own name.");
    }
  }
  context.project.components.push_back(spec);
}

// Calls readOne for each table under key in order, so each list in the project keeps the file's
// order.
template <typename ReadOne>
void ReadEach(TableReader& top, const char* key, ReadContext& context, ReadOne readOne) {
  for (const toml::table* table : top.Tables(key)) readOne(*table, context);
}

}  // namespace

// Each public reader handles the array of tables under one top-level key.
void ReadFileGroups(TableReader& top, ReadContext& context) { ReadEach(top, "files", context, ReadFileGroup); }
void ReadShortcuts(TableReader& top, ReadContext& context) { ReadEach(top, "shortcuts", context, ReadShortcut); }
void ReadRegistryValues(TableReader& top, ReadContext& context) {
  ReadEach(top, "registry", context, ReadRegistryValue);
}
void ReadIniEntries(TableReader& top, ReadContext& context) { ReadEach(top, "ini", context, ReadIniEntry); }
void ReadProgramsToRun(TableReader& top, ReadContext& context) {
  ReadEach(top, "run", context, ReadProgramToRun);
}
void ReadDllCalls(TableReader& top, ReadContext& context) { ReadEach(top, "dll_calls", context, ReadDllCall); }
void ReadAssociations(TableReader& top, ReadContext& context) {
  ReadEach(top, "associations", context, ReadAssociation);
}
void ReadComponents(TableReader& top, ReadContext& context) {
  ReadEach(top, "components", context, ReadComponent);
}

}  // namespace tlvbuild
