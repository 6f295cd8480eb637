#include <windows.h>

#include "install/install_log.h"
#include "package/columns.h"
#include "package/memory.h"
#include "package/settings_loader.h"
#include "startup/init_steps.h"
#include "startup/setup_state.h"
#include "system/library_loader.h"

static void CloseIfOpen(void*& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

static void FreeText(char*& text) {
  FreeMemory(text);
  text = nullptr;
}

void ReleaseSetupState() {
  FreeText(g_setup.command_line);
  if (g_setup.rich_edit_library) FreeLibrary((HMODULE)g_setup.rich_edit_library);
  g_setup.rich_edit_library = nullptr;
  DestroyPointerArray(g_setup.language_list);
  g_setup.language_list = nullptr;
  g_setup.language_names.Destroy();
  ReleaseSettings();
  ReleaseInstallLog();
  g_setup.reboot_temp_files.Destroy();
  g_setup.reboot_targets.Destroy();
  g_setup.reboot_shared.Destroy();
  FreeText(g_setup.log_text);
  g_setup.log_body = nullptr;
  g_setup.pending_deletions.Destroy();
  g_setup.leftover_folders.Destroy();
  FreeMemory(g_setup.settings_buffer);
  g_setup.settings_buffer = nullptr;
  FreeText(g_setup.module_path);
  FreeText(g_setup.module_base_name);
  FreeText(g_setup.module_folder);
  FreeText(g_setup.temp_folder);
  if (g_setup.own_file != INVALID_HANDLE_VALUE) CloseHandle(g_setup.own_file);
  g_setup.own_file = INVALID_HANDLE_VALUE;
  DestroyColumnList();
  CloseIfOpen(g_setup.uninstall_done_event);
  CloseIfOpen(g_setup.install_done_event);
  CloseIfOpen(g_setup.continue_event);
  CloseIfOpen(g_setup.thread_token);
  ReleaseLoadedFunctions();
  if (g_setup.heap) HeapDestroy(g_setup.heap);
  g_setup.heap = nullptr;
}
