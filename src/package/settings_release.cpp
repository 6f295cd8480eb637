#include "background_records.h"
#include "components.h"
#include "memory.h"
#include "settings_loader.h"
#include "startup/setup_state.h"

static void DestroyLists(StringList* lists, int count) {
  for (int i = 0; i < count; ++i) lists[i].Destroy();
}

static void FreeText(char*& text) {
  FreeMemory(text);
  text = nullptr;
}

void ReleaseSettings() {
  for (SetupState::PageRecord& page : g_setup.pages) {
    page.programs.Destroy();
    page.dll_calls.Destroy();
  }
  for (StringList* table : g_setup.string_tables) DestroyLists(table, kPrimaryLanguageCount);
  g_setup.variable_names.Destroy();
  g_setup.variable_values.Destroy();
  g_setup.folder_macro_paths.Destroy();
  g_setup.before_install_programs.Destroy();
  g_setup.before_install_dll_calls.Destroy();
  g_setup.uninstall_programs.Destroy();
  g_setup.uninstall_dll_calls.Destroy();
  g_setup.shortcuts.Destroy();
  g_setup.registry_values.Destroy();
  g_setup.ini_entries.Destroy();
  g_setup.associations.Destroy();
  g_setup.background_texts.Destroy();
  ReleaseBackgroundBitmaps();
  ReleaseComponents();
  FreeText(g_setup.setup_caption);
  FreeText(g_setup.full_product_name);
  FreeText(g_setup.short_product_name);
  FreeText(g_setup.requirement_os);
  FreeText(g_setup.requirement_directx);
  FreeText(g_setup.requirement_browser);
  FreeText(g_setup.requirement_access);
  FreeText(g_setup.licence_text);
  FreeText(g_setup.readme_text);
  FreeText(g_setup.after_install_programs[0]);
  FreeText(g_setup.after_install_programs[1]);
}
