#include <string.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"
#include "package/column_records.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_records.h"

const int kStagedColumns = 7;  // a program or DLL call, stage column included
const int kDefaultStage = 11;

// The names a shortcut path starts with, each ended by its zero byte, and the kind each one marks.
static const char* const kShortcutKindNames =
    "%ShortcutsGroup%\0<Desktop>\0<CommonDesktop>\0<QuickLaunch>";
static const uint8_t kShortcutKindOfName[] = {kGroupShortcuts, kDesktopShortcuts, kDesktopShortcuts,
                                              kQuickLaunchShortcuts};

uint8_t FindShortcutKinds(const char* text) {
  uint8_t kinds = 0;
  const char* name = kShortcutKindNames;
  for (uint8_t kind : kShortcutKindOfName) {
    if (FindText(text, name, -1, false)) kinds |= (uint8_t)(1 << kind);
    name += TextLength(name) + 1;
  }
  return kinds;
}

static void NoteShortcutKinds(const char* text) {
  uint8_t kinds = FindShortcutKinds(text);
  for (int kind = 0; kind < 3; ++kind) {
    if (kinds & (1 << kind)) g_package.has_shortcuts[kind] = g_package.create_shortcuts[kind] = 1;
  }
}

// Stages 1-12 belong to the page before them, 0 runs before the wizard, -1 at uninstall time.
static StringList* FindStageList(int32_t stage, bool dll_call) {
  if (stage >= 1 && stage <= 12) {
    PageRecord& page = g_package.pages[stage - 1];
    return dll_call ? &page.dll_calls : &page.programs;
  }
  if (stage == 0) return dll_call ? &g_package.before_install_dll_calls : &g_package.before_install_programs;
  if (stage == -1) return dll_call ? &g_package.uninstall_dll_calls : &g_package.uninstall_programs;
  return nullptr;
}

// Where column `count` starts, counting from the column at text; the text has that many commas.
static char* SkipColumns(char* text, int count) {
  while (count--) text = (char*)FindChar(text, ',', -1, true) + 1;
  return text;
}

// The entry keeps columns 0-6 without the stage: the columns after it move left by one, and columns
// the text lacks are empty.
static void LoadStagedEntry(const char* text, bool dll_call) {
  char* replaced = ReplaceFolderMacros(text);
  if (!replaced) return;
  char* entry = ConcatenateTexts(replaced, ",,,,,,,");  // every column is there, if only empty
  FreeMemory(replaced);
  if (!entry) return;
  char* stage = SkipColumns(entry, dll_call ? 4 : 3);
  StringList* list = FindStageList(*stage == ',' ? kDefaultStage : ParseNumber(stage), dll_call);
  if (list) {
    char* after_stage = SkipColumns(stage, 1);
    char* end = SkipColumns(entry, kStagedColumns) - 1;  // the comma after the last column
    *end = 0;
    memmove(stage, after_stage, (size_t)(end - after_stage + 1));
    AppendToList(*list, entry);
  }
  FreeMemory(entry);
}

void LoadShortcut(const RecordFields& fields) {
  NoteShortcutKinds(FieldText(fields, 0));
  AppendToList(g_package.shortcuts, FieldText(fields, 0));
}

void LoadRegistryValue(const RecordFields& fields) {
  AppendWithMacros(g_package.registry_values, FieldText(fields, 0));
}

void LoadIniEntry(const RecordFields& fields) {
  AppendWithMacros(g_package.ini_entries, FieldText(fields, 0));
}

void LoadAssociation(const RecordFields& fields) {
  AppendWithMacros(g_package.associations, FieldText(fields, 0));
}

void LoadProgram(const RecordFields& fields) { LoadStagedEntry(FieldText(fields, 0), false); }

void LoadDllCall(const RecordFields& fields) { LoadStagedEntry(FieldText(fields, 0), true); }
