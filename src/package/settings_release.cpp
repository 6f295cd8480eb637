/*
 * Frees everything the settings loaders and the folder macros put into the package state. Lists
 * are destroyed, and text fields are freed and set to null. Background bitmaps and components go
 * through their own release functions.
 */
#include "base/memory.h"
#include "package/background_records.h"
#include "package/components.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"

static void DestroyLists(StringList* lists, int count) {
  for (int i = 0; i < count; ++i) lists[i].Destroy();
}

static void FreeText(char*& text) {
  // Nulling makes a second release or a later ReplaceText free nothing twice.
  FreeMemory(text);
  text = nullptr;
}

void ReleaseSettings() {
  for (PageRecord& page : g_package.pages) {
    page.programs.Destroy();
    page.dll_calls.Destroy();
  }
  // Each table holds one list per primary language, and all of them are destroyed.
  for (StringList* table : g_package.string_tables) DestroyLists(table, kPrimaryLanguageCount);
  g_package.variable_names.Destroy();
  g_package.variable_values.Destroy();
  g_package.folder_macro_paths.Destroy();
  g_package.before_install_programs.Destroy();
  g_package.before_install_dll_calls.Destroy();
  g_package.uninstall_programs.Destroy();
  g_package.uninstall_dll_calls.Destroy();
  g_package.shortcuts.Destroy();
  g_package.registry_values.Destroy();
  g_package.ini_entries.Destroy();
  g_package.associations.Destroy();
  g_package.background_texts.Destroy();
  ReleaseBackgroundBitmaps();
  ReleaseComponents();
  FreeText(g_package.setup_caption);
  FreeText(g_package.full_product_name);
  FreeText(g_package.short_product_name);
  FreeText(g_package.requirement_os);
  FreeText(g_package.requirement_directx);
  FreeText(g_package.requirement_browser);
  FreeText(g_package.requirement_access);
  FreeText(g_package.licence_text);
  FreeText(g_package.readme_text);
  // Both after-install program texts are freed.
  FreeText(g_package.after_install_programs[0]);
  FreeText(g_package.after_install_programs[1]);
}
