#include "settings_builder.h"

namespace tlvbuild {

namespace {

void AddLanguages(const Project& project, const std::vector<LocalizedText>& texts,
                  tlv::SettingsStream& stream) {
  std::vector<std::uint16_t> ids;
  for (const LanguageSpec& language : project.languages) ids.push_back(language.id);
  stream.AddLanguageList(project.autoSelectLanguage, ids);
  for (const LocalizedText& text : texts) {
    stream.AddLocalizedString(text.language, text.table, text.index, text.text);
  }
}

void AddPageTexts(const SettingsFiles& files, tlv::SettingsStream& stream) {
  if (!files.licenceText.empty()) stream.AddLicenceText(files.licenceText);
  if (!files.readmeText.empty()) stream.AddReadmeText(files.readmeText);
}

void AddBackground(const Project& project, const SettingsFiles& files, tlv::SettingsStream& stream) {
  if (project.paletteColour) stream.AddPaletteColour(*project.paletteColour);
  if (project.gradient) stream.AddBackgroundGradient(project.gradient->first, project.gradient->second);
  for (const std::string& text : project.backgroundTexts) stream.AddBackgroundText(text);
  for (std::size_t i = 0; i < project.backgroundBitmaps.size() && i < files.bitmaps.size(); ++i) {
    stream.AddBackgroundBitmap(files.bitmaps[i], project.backgroundBitmaps[i].placement);
  }
}

void AddLists(const Project& project, tlv::SettingsStream& stream) {
  for (const ComponentSpec& component : project.components) {
    stream.AddComponent(component.name, component.conditions);
  }
  for (const std::string& columns : project.shortcuts) stream.AddShortcut(columns);
  for (const std::string& columns : project.registryValues) stream.AddRegistryValue(columns);
  for (const std::string& columns : project.iniEntries) stream.AddIniEntry(columns);
  for (const std::string& columns : project.programsToRun) stream.AddProgramToRun(columns);
  for (const std::string& columns : project.dllCalls) stream.AddDllCall(columns);
  for (const std::string& columns : project.associations) stream.AddFileAssociation(columns);
}

}  // namespace

tlv::SettingsStream BuildSettingsStream(const Project& project, const std::vector<LocalizedText>& texts,
                                        const SettingsFiles& files) {
  tlv::SettingsStream stream;
  stream.AddProduct(project.product);
  stream.AddPageSwitches(project.pages);
  AddLanguages(project, texts, stream);
  for (const auto& [name, value] : project.variables) stream.AddVariable(name, value);
  AddPageTexts(files, stream);
  if (project.requirements) stream.AddRequirements(*project.requirements);
  AddLists(project, stream);
  AddBackground(project, files, stream);
  return stream;
}

}  // namespace tlvbuild
