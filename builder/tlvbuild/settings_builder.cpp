/*
 * Assembles the settings stream from a parsed project, its localized texts and loaded files.
 * BuildSettingsStream adds the product, page switches, languages, variables, licence and readme
 * texts, requirements, list records and background in a fixed order, so the stream's record order
 * follows the call order there. List records are column strings; UninstallEntryRecords adds
 * registry-value records for the uninstaller entry when the product asks for an uninstaller, in
 * the root, key, name, type, value column order that registry records decode into.
 */
#include "settings_builder.h"

#include <algorithm>

#include "project_reading.h"

namespace tlvbuild {

namespace {

void AddLanguages(const Project& project, const std::vector<LocalizedText>& texts,
                  tlv::SettingsStream& stream) {
  std::vector<std::uint16_t> ids;
  for (const LanguageSpec& language : project.languages) ids.push_back(language.id);
  // The language list precedes the localized strings and keeps the project's language order.
  stream.AddLanguageList(project.autoSelectLanguage, ids);
  for (const LocalizedText& text : texts) {
    stream.AddLocalizedString(text.language, text.table, text.index, text.text);
  }
}

void AddPageTexts(const SettingsFiles& files, tlv::SettingsStream& stream) {
  // Empty texts add no record.
  if (!files.licenceText.empty()) stream.AddLicenceText(files.licenceText);
  if (!files.readmeText.empty()) stream.AddReadmeText(files.readmeText);
}

void AddBackground(const Project& project, const SettingsFiles& files, tlv::SettingsStream& stream) {
  if (project.paletteColour) stream.AddPaletteColour(*project.paletteColour);
  if (project.gradient) stream.AddBackgroundGradient(project.gradient->first, project.gradient->second);
  for (const std::string& text : project.backgroundTexts) stream.AddBackgroundText(text);
  // Bitmaps pair with loaded files by index; entries without a partner on either side are dropped.
  for (std::size_t i = 0; i < project.backgroundBitmaps.size() && i < files.bitmaps.size(); ++i) {
    stream.AddBackgroundBitmap(files.bitmaps[i], project.backgroundBitmaps[i].placement);
  }
}

// The trailing backslash lets the product's short name be appended as the subkey.
const char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const char kMachineRoot[] = "2";
const char kUserRoot[] = "1";
// Registry value types as Windows numbers them: 1 for REG_SZ and 4 for REG_DWORD.
const char kStringType[] = "1";
const char kNumberType[] = "4";

void AddLists(const Project& project, std::uint64_t installedBytes, tlv::SettingsStream& stream) {
  for (const ComponentSpec& component : project.components) {
    stream.AddComponent(component.name, component.conditions);
  }
  for (const std::string& columns : project.shortcuts) stream.AddShortcut(columns);
  for (const std::string& columns : project.registryValues) stream.AddRegistryValue(columns);
  // Generated uninstall entries follow the project's own registry values.
  for (const std::string& columns : UninstallEntryRecords(project, installedBytes)) stream.AddRegistryValue(columns);
  for (const std::string& columns : project.iniEntries) stream.AddIniEntry(columns);
  for (const std::string& columns : project.programsToRun) stream.AddProgramToRun(columns);
  for (const std::string& columns : project.dllCalls) stream.AddDllCall(columns);
  for (const std::string& columns : project.associations) stream.AddFileAssociation(columns);
}

}  // namespace

std::vector<std::string> UninstallEntryRecords(const Project& project, std::uint64_t installedBytes) {
  // Nothing is written unless the uninstaller install flag is set.
  if ((project.product.installFlags & tlv::kInstallCreateUninstaller) == 0) return {};
  const std::string key = kUninstallKey + project.product.shortName;
  // The hive the setup program registers the uninstaller in.
  const char* root = project.scope == InstallScope::PerUser ? kUserRoot : kMachineRoot;
  const UninstallEntrySpec& entry = project.uninstallEntry;
  // Windows shows the size in KB; a DWORD of them holds 4 TB.
  const std::uint64_t kilobytes = std::min<std::uint64_t>((installedBytes + 1023) / 1024, 0xFFFFFFFFu);
  const std::vector<std::pair<const char*, std::string>> strings = {
      {"DisplayVersion", entry.version}, {"Publisher", entry.publisher}, {"DisplayIcon", entry.icon},
      {"InstallLocation", "%InstallPath%"}, {"URLInfoAbout", entry.url},
      // What deployment tools run to remove the product without a window: the quoted uninstaller, as
      // in UninstallString, and the silent switch.
      {"QuietUninstallString", "\"%InstallPath%\\%UninstallerFileName%\" /S"}};
  std::vector<std::string> records;
  for (const auto& [name, value] : strings) {
    // Empty values are skipped; InstallLocation and QuietUninstallString are fixed text and always
    // written.
    if (!value.empty()) records.push_back(JoinColumns({root, key, name, kStringType, value}));
  }
  // EstimatedSize, NoModify and NoRepair are written whenever an uninstaller is made.
  records.push_back(JoinColumns({root, key, "EstimatedSize", kNumberType, std::to_string(kilobytes)}));
  // The setup program has no modify or repair mode: Windows then offers only Uninstall.
  records.push_back(JoinColumns({root, key, "NoModify", kNumberType, "1"}));
  records.push_back(JoinColumns({root, key, "NoRepair", kNumberType, "1"}));
  return records;
}

// installedBytes is used only for the EstimatedSize of the uninstall entry.
tlv::SettingsStream BuildSettingsStream(const Project& project, const std::vector<LocalizedText>& texts,
                                        const SettingsFiles& files, std::uint64_t installedBytes) {
  tlv::SettingsStream stream;
  stream.AddProduct(project.product);
  stream.AddPageSwitches(project.pages);
  AddLanguages(project, texts, stream);
  for (const auto& [name, value] : project.variables) stream.AddVariable(name, value);
  AddPageTexts(files, stream);
  if (project.requirements) stream.AddRequirements(*project.requirements);
  AddLists(project, installedBytes, stream);
  AddBackground(project, files, stream);
  return stream;
}

}  // namespace tlvbuild
