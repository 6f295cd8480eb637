#include "package/settings_loader.h"

#include "package/column_records.h"
#include "package/package_state.h"
#include "package/product_record.h"
#include "package/settings_records.h"

const int kSwitchedPages = 12;
const int kFirstPageTemplate = 129;

// The layout offset in force now: a product record that comes later does not move these pages.
static void LoadPageSwitches(const RecordFields& fields) {
  if (fields.end - fields.rest < kSwitchedPages) return;
  for (int page = 0; page < kSwitchedPages; ++page) {
    g_package.pages[page].enabled = fields.rest[page] != 0;
    g_package.pages[page].template_id = kFirstPageTemplate + page + g_package.dialog_set;
  }
}

static void LoadLicence(const RecordFields& fields) {
  ReplaceText(g_package.licence_text, FieldText(fields, 0));
}

static void LoadReadme(const RecordFields& fields) {
  ReplaceText(g_package.readme_text, FieldText(fields, 0));
}

static void LoadPaletteColour(const RecordFields& fields) {
  g_package.palette_extra_colour = (uint32_t)fields.value[0];
}

static void LoadRequirements(const RecordFields& fields) {
  ReplaceText(g_package.requirement_os, FieldText(fields, 0));
  ReplaceText(g_package.requirement_directx, FieldText(fields, 1));
  ReplaceText(g_package.requirement_browser, FieldText(fields, 2));
  ReplaceText(g_package.requirement_access, FieldText(fields, 3));
  g_package.requirement_admin = (uint8_t)fields.value[4];
}

struct RecordKind {
  const char* layout;
  void (*load)(const RecordFields& fields);
};

// By record type, from 1. The page switches and the language list read what follows their fields.
static const RecordKind kRecordKinds[] = {
    {"ss", LoadVariableRecord},            // 1 variable: name, value
    {"", LoadPageSwitches},                // 2 page switches: 12 bytes
    {"s", LoadLicence},                    // 3 licence
    {"s", LoadReadme},                     // 4 readme
    {"211s", LoadLocalizedString},         // 5 localized string: language, table, index, text
    {"1", LoadLanguageList},               // 6 language list: auto-select flag, then ids
    {"444", LoadBackgroundGradient},       // 7 gradient: two colours and 4 unused bytes
    {"4", LoadPaletteColour},              // 8 palette extra colour
    {"sss44s41sss11", LoadProductRecord},  // 9 product
    {"s", LoadShortcut},                   // 10 shortcut
    {"s", LoadRegistryValue},              // 11 registry value
    {"s", LoadIniEntry},                   // 12 INI entry
    {"s", LoadProgram},                    // 13 program to run
    {"s", LoadDllCall},                    // 14 DLL call
    {"s", LoadAssociation},                // 15 file association
    {"ssss1", LoadRequirements},           // 16 requirements: four versions, administrator flag
    {"s", LoadBackgroundText},             // 17 background text
    {"4ns", LoadBackgroundBitmap},         // 18 background bitmap: size, BMP file, placement
    {"s4m", LoadComponent},                // 19 component: name, count, conditions
};

void LoadSettingsRecord(int32_t type, const uint8_t* length_field) {
  g_package.record_cursor = length_field;
  ++g_package.settings_record_count;
  uint32_t kind = (uint32_t)type - 1;
  if (kind >= sizeof(kRecordKinds) / sizeof(kRecordKinds[0])) return;
  RecordFields fields;
  if (ReadRecordFields(length_field, kRecordKinds[kind].layout, fields)) kRecordKinds[kind].load(fields);
}
