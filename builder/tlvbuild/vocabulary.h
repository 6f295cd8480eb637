// The words of the project file for the format's numbers (overwrite rules,
// registry roots, stages...). The builder reads them and inspect prints
// them, so one table serves both directions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tlvbuild {

struct NamedValue {
  const char* name;
  std::int64_t value;
};
using Vocabulary = std::vector<NamedValue>;

// Case-sensitive: the project file spells its words in lower case.
std::optional<std::int64_t> FindValue(const Vocabulary& words, std::string_view name);
// Null when no word has that value.
const char* FindName(const Vocabulary& words, std::int64_t value);
// "\"always\", \"newer\" or \"never\"", for messages that list the choices.
std::string ListNames(const Vocabulary& words);

const Vocabulary& OverwriteRuleNames();    // file groups: overwrite
const Vocabulary& ComparisonBasisNames();  // file groups: compare
const Vocabulary& RegistryRootNames();     // "HKLM" -> 2
const Vocabulary& RegistryTypeNames();     // "string" -> REG_SZ
const Vocabulary& ShortcutShowNames();     // show command of a shortcut
const Vocabulary& RunWindowNames();        // window of a program to run
const Vocabulary& AttributeNames();        // FILE_ATTRIBUTE_* bits
const Vocabulary& WizardPageNames();       // page name -> page number 0..11
const Vocabulary& StageNames();            // "before-wizard" 0, pages 1..12, "uninstall" -1
const Vocabulary& SettingsRecordNames();   // record type -> name, for inspect

// The folder macros that the program resolves, with their angle brackets.
const std::vector<std::string>& FolderMacroNames();

// Pages without a dialog template: the wizard never shows them.
bool IsPageWithoutTemplate(int page);

}  // namespace tlvbuild
