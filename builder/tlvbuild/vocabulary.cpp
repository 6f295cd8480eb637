/*
 * Maps the project file's words to the format's numbers and back, for the builder (word to number)
 * and inspect (number to word). Each table is a function-local static, built on its first call and
 * kept for the whole run, so the returned references and the `name` pointers stay valid. Lookups
 * are linear scans in table order, so the first match wins. FolderMacroNames holds names only,
 * with no numbers.
 */
#include "vocabulary.h"

#include "base/package_numbers.h"

namespace tlvbuild {

std::optional<std::int64_t> FindValue(const Vocabulary& words, std::string_view name) {
  // Linear scan with an exact, case-sensitive comparison. A word spelled in another case, or a
  // word that is not in the table, gives std::nullopt.
  for (const NamedValue& word : words) {
    if (name == word.name) return word.value;
  }
  return std::nullopt;
}

const char* FindName(const Vocabulary& words, std::int64_t value) {
  for (const NamedValue& word : words) {
    // The first word with the value wins. The returned pointer is the table's string literal, so
    // it never dangles.
    if (word.value == value) return word.name;
  }
  return nullptr;
}

std::string ListNames(const Vocabulary& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The " or " separator goes only before the last name, and ", " goes before every other name
    // after the first. Three words a, b, c give "a", "b" or "c". Two words give "a" or "b". One
    // word gives just "a". An empty table gives "".
    if (i > 0) list += i + 1 == words.size() ? " or " : ", ";
    list += std::string("\"") + words[i].name + "\"";
  }
  return list;
}

const Vocabulary& OverwriteRuleNames() {
  static const Vocabulary words = {
      {"always", 0}, {"newer", 1}, {"same-or-newer", 2}, {"older", 3}, {"never", 4}};
  return words;
}

const Vocabulary& ComparisonBasisNames() {
  static const Vocabulary words = {{"time", 0}, {"version", 1}, {"both", 2}};
  return words;
}

const Vocabulary& RegistryRootNames() {
  static const Vocabulary words = {{"HKCR", kRootClassesRoot},     {"HKCU", kRootCurrentUser},
                                   {"HKLM", kRootLocalMachine},    {"HKU", kRootUsers},
                                   {"HKPD", kRootPerformanceData}, {"HKCC", kRootCurrentConfig},
                                   {"HKDD", kRootDynData}};
  return words;
}

const Vocabulary& RegistryTypeNames() {
  static const Vocabulary words = {{"string", 1},
                                   {"expand-string", 2},
                                   {"binary", 3},
                                   {"dword", 4},
                                   {"multi-string", 7}};
  return words;
}

const Vocabulary& ShortcutShowNames() {
  // These numbers are not in the same order as RunWindowNames, although the words match. The two
  // tables cannot stand in for each other.
  static const Vocabulary words = {{"normal", 1}, {"minimized", 7}, {"maximized", 3}};
  return words;
}

const Vocabulary& RunWindowNames() {
  static const Vocabulary words = {{"normal", 0}, {"minimized", 1}, {"maximized", 2}};
  return words;
}

const Vocabulary& AttributeNames() {
  // Bit values, so several words can be ORed into one attribute field.
  static const Vocabulary words = {
      {"readonly", 0x01}, {"hidden", 0x02}, {"system", 0x04}, {"archive", 0x20}};
  return words;
}

const Vocabulary& WizardPageNames() {
  static const Vocabulary words = {{"language", kLanguagePage},  {"welcome", kWelcomePage},
                                   {"licence", kLicencePage},    {"readme", kReadmePage},
                                   {"destination", kDestinationPage}, {"shortcuts", kStartMenuPage},
                                   {"ready", kReadyPage},        {"installing", kInstallingPage},
                                   {"finish", kFinishPage}};
  return words;
}

const Vocabulary& StageNames() {
  // Stage numbers do not match WizardPageNames: for example, "destination" is stage 7 here.
  // "uninstall" is the only negative stage.
  static const Vocabulary words = {
      {"before-wizard", 0}, {"language", 1},    {"welcome", 2},    {"licence", 3},
      {"readme", 4},        {"destination", 7}, {"shortcuts", 9},  {"ready", 10},
      {"installing", 11},   {"finish", 12},     {"uninstall", -1}};
  return words;
}

const Vocabulary& SettingsRecordNames() {
  static const Vocabulary words = {
      {"variable", kVariableRecord},
      {"page switches", kPageSwitchesRecord},
      {"licence text", kLicenceRecord},
      {"readme text", kReadmeRecord},
      {"localized string", kLocalizedStringRecord},
      {"language list", kLanguageListRecord},
      {"background gradient", kGradientRecord},
      {"palette colour", kPaletteColourRecord},
      {"product", kProductRecord},
      {"shortcut", kShortcutRecord},
      {"registry value", kRegistryValueRecord},
      {"INI entry", kIniEntryRecord},
      {"program to run", kProgramRecord},
      {"DLL call", kDllCallRecord},
      {"file association", kAssociationRecord},
      {"requirements", kRequirementsRecord},
      {"background text", kBackgroundTextRecord},
      {"background bitmap", kBackgroundBitmapRecord},
      {"component", kComponentRecord}};
  return words;
}

const std::vector<std::string>& FolderMacroNames() {
  // A plain list of macro spellings with their angle brackets. Unlike the Vocabulary tables, no
  // number goes with them.
  static const std::vector<std::string> names = {
      "<AppData>",        "<CommonAppData>",   "<CommonDesktop>",  "<CommonFavorites>",
      "<CommonFiles>",    "<CommonPrograms>",  "<CommonStartMenu>", "<CommonStartup>",
      "<CommonTemplates>", "<Desktop>",        "<IE>",             "<Favorites>",
      "<Fonts>",          "<MSAccess>",        "<NetHood>",        "<Documents>",
      "<ProgramFiles>",   "<Programs>",        "<QuickLaunch>",    "<SentTo>",
      "<StartMenu>",      "<StartUp>",         "<System>",         "<Temp>",
      "<Template>",       "<Windows>",         "<UserProfile>",    "<AllUsers>",
      "<CommonDocuments>", "<CommonPictures>", "<CommonMusic>",    "<CommonVideo>",
      "<Pictures>",       "<Music>",           "<Video>"};
  return names;
}

// Pages 4, 5 and 7 are the only pages reported as having no template.
bool IsPageWithoutTemplate(int page) { return page == 4 || page == 5 || page == 7; }

}  // namespace tlvbuild
