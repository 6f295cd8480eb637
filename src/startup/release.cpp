#include <windows.h>

#include "base/columns.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "install/install_state.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"
#include "startup/release.h"
#include "system/library_loader.h"
#include "system/system_facts.h"
#include "system/worker_control.h"
#include "uninstall/uninstall_state.h"

static void CloseIfOpen(void*& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

static void FreeText(char*& text) {
  FreeMemory(text);
  text = nullptr;
}

void ReleaseSetupState() {
  FreeText(g_process.command_line);
  if (g_system.rich_edit_library) FreeLibrary((HMODULE)g_system.rich_edit_library);
  g_system.rich_edit_library = nullptr;
  DestroyPointerArray(g_package.language_list);
  g_package.language_list = nullptr;
  g_package.language_names.Destroy();
  ReleaseSettings();
  ReleaseInstallLog();
  g_install.reboot_temp_files.Destroy();
  g_install.reboot_targets.Destroy();
  g_install.reboot_shared.Destroy();
  FreeText(g_uninstall.log_text);
  g_uninstall.log_body = nullptr;
  g_uninstall.pending_deletions.Destroy();
  g_uninstall.leftover_folders.Destroy();
  FreeMemory(g_package.settings_buffer);
  g_package.settings_buffer = nullptr;
  FreeText(g_process.module_path);
  FreeText(g_process.module_base_name);
  FreeText(g_process.module_folder);
  FreeText(g_process.temp_folder);
  CloseIfOpen(g_process.own_file);
  DestroyColumnList();
  ReleaseWorkerEvents();
  CloseIfOpen(g_system.thread_token);
  ReleaseLoadedFunctions();
  if (g_process.heap) HeapDestroy(g_process.heap);
  g_process.heap = nullptr;
}
