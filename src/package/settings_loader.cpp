#include "package/settings_loader.h"

#include "package/column_records.h"
#include "package/package_state.h"
#include "package/product_record.h"
#include "package/settings_records.h"

const int kFirstPageTemplate = 129;

// The layout offset in force now: a product record that comes later does not move these pages.
static void LoadPageSwitches(const RecordFields& fields) {
  if (fields.end - fields.rest < kSwitchedPageCount) return;
  for (int page = 0; page < kSwitchedPageCount; ++page) {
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

// By record type, from kVariableRecord. The page switches and the language list read what follows their
// fields.
static const RecordKind kRecordKinds[] = {
    {"ss", LoadVariableRecord},            // kVariableRecord: name, value
    {"", LoadPageSwitches},                // kPageSwitchesRecord: one byte per switched page
    {"s", LoadLicence},                    // kLicenceRecord
    {"s", LoadReadme},                     // kReadmeRecord
    {"211s", LoadLocalizedString},         // kLocalizedStringRecord: language, table, index, text
    {"1", LoadLanguageList},               // kLanguageListRecord: auto-select flag, then ids
    {"444", LoadBackgroundGradient},       // kGradientRecord: two colours and 4 unused bytes
    {"4", LoadPaletteColour},              // kPaletteColourRecord
    {"sss44s41sss11", LoadProductRecord},  // kProductRecord
    {"s", LoadShortcut},                   // kShortcutRecord
    {"s", LoadRegistryValue},              // kRegistryValueRecord
    {"s", LoadIniEntry},                   // kIniEntryRecord
    {"s", LoadProgram},                    // kProgramRecord
    {"s", LoadDllCall},                    // kDllCallRecord
    {"s", LoadAssociation},                // kAssociationRecord
    {"ssss1", LoadRequirements},           // kRequirementsRecord: four versions, administrator flag
    {"s", LoadBackgroundText},             // kBackgroundTextRecord
    {"4ns", LoadBackgroundBitmap},         // kBackgroundBitmapRecord: size, BMP file, placement
    {"s4m", LoadComponent},                // kComponentRecord: name, count, conditions
};
static_assert(sizeof(kRecordKinds) / sizeof(kRecordKinds[0]) == kLastRecordType, "one kind per record type");

void LoadSettingsRecord(int32_t type, const uint8_t* length_field) {
  g_package.record_cursor = length_field;
  ++g_package.settings_record_count;
  uint32_t kind = (uint32_t)type - (uint32_t)kVariableRecord;
  if (kind >= sizeof(kRecordKinds) / sizeof(kRecordKinds[0])) return;
  RecordFields fields;
  if (ReadRecordFields(length_field, kRecordKinds[kind].layout, fields)) kRecordKinds[kind].load(fields);
}
