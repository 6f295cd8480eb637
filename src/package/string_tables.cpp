#include "package/string_tables.h"

#include "base/memory.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_records.h"

const int kLastPageTable = kUninstallPage;

// The message, error and button tables (96, 112 and 128) follow the page tables as 13, 14 and 15.
StringList* FindStringTable(int table, int language) {
  if ((unsigned)language >= (unsigned)kPrimaryLanguageCount) return nullptr;
  if (table > kLastPageTable) {
    if (table % 16 || table < kMessageTable || table > kButtonTable) return nullptr;
    table = table / 16 + 7;
  }
  if (table < 0) return nullptr;
  return &g_package.string_tables[table][language];
}

const char* LookupString(int table, int index) {
  StringList* list = FindStringTable(table, g_package.current_language);
  return list ? list->Get(index) : nullptr;
}

// Page texts get their folders now; the other tables keep their macros as they are.
void LoadLocalizedString(const RecordFields& fields) {
  int table = (int)fields.value[1];
  StringList* list = FindStringTable(table, (int)fields.value[0]);
  if (!list) return;
  const char* text = FieldText(fields, 3);
  char* stored = table <= kLastPageTable ? ReplaceFolderMacros(text) : DuplicateText(text, 0);
  if (stored && list->Create(5)) list->Set((int)fields.value[2], stored);
  FreeMemory(stored);
}
