#include "install/install_worker.h"

#include <windows.h>

#include "install/file_phase.h"
#include "install/install_log.h"
#include "install/message_box.h"
#include "install/registry_phase.h"
#include "install/registry_value.h"
#include "install/restart_replace.h"
#include "install/rollback.h"
#include "install/shared_count.h"
#include "install/shortcut_phase.h"
#include "install/status_text.h"
#include "package/chars.h"
#include "package/file_io.h"
#include "package/memory.h"
#include "package/package_format.h"
#include "package/path.h"
#include "package/settings_loader.h"
#include "package/string_tables.h"
#include "package/text.h"
#include "package/variables.h"
#include "startup/setup_state.h"

const int kInstallingPage = 10;
const char kUninstallKeyBase[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct WorkerPaths {
  char* uninstaller;
  char* final_log;
  char* uninstaller_copy;
};

struct ProgramView {
  HANDLE mapping;
  const uint8_t* base;
  uint64_t size;
};

bool IsInstallCancelled() {
  WaitForSingleObject(g_setup.continue_event, INFINITE);
  MSG message;
  return PeekMessageA(&message, (HWND)-1, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

static InstallPage FindPageControls(void* window) {
  InstallPage page = {window, nullptr, nullptr, nullptr};
  if (!window) return page;
  page.progress = GetDlgItem((HWND)window, 1023);
  page.item = GetDlgItem((HWND)window, 1005);
  page.phase = GetDlgItem((HWND)window, 1004);
  return page;
}

static void ShowPhase(const InstallPage& page, int entry) {
  if (!page.window) return;
  ShowStatusText(page.window, page.item, "");
  const char* text = LookupString(kInstallingPage, entry);
  ShowStatusText(page.window, page.phase, text ? text : "");
}

// Paths taken before the variables settle, as the package wrote them.
static WorkerPaths MakeWorkerPaths() {
  const char* install_path = GetVariable("%InstallPath%");
  const char* uninstaller_name = GetVariable("%UninstallerFileName%");
  if (!install_path) install_path = "";
  if (!uninstaller_name) uninstaller_name = "";
  WorkerPaths paths;
  paths.uninstaller = JoinPath(install_path, uninstaller_name);
  paths.final_log = MakeFinalLogPath(install_path, uninstaller_name);
  paths.uninstaller_copy = nullptr;
  return paths;
}

static bool MapProgramFile(ProgramView* view) {
  view->base = nullptr;
  view->mapping = nullptr;
  if (!GetFileSize64(g_setup.own_file, &view->size) || view->size < kDosHeaderSize) return false;
  view->mapping = CreateFileMappingA(g_setup.own_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (view->mapping) view->base = (const uint8_t*)MapViewOfFile(view->mapping, FILE_MAP_READ, 0, 0, 0);
  return view->base != nullptr;
}

static void UnmapProgramFile(ProgramView* view) {
  if (view->base) UnmapViewOfFile(view->base);
  if (view->mapping) CloseHandle(view->mapping);
  view->base = nullptr;
  view->mapping = nullptr;
}

// The uninstaller is the stub alone: the bytes before the package.
static bool CopyUninstallerStub(const ProgramView& view, uint32_t package_offset, const char* copy_path) {
  if (!copy_path) return false;
  HANDLE file = CreateFileA(copy_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  bool copied = WriteFile(file, view.base, package_offset, &written, nullptr) && written == package_offset;
  CloseHandle(file);
  return copied;
}

// Files in use are replaced at the next restart, which the finish page then offers.
static void SettleRestartFlags() {
  g_setup.files_in_use = g_setup.reboot_targets.Count() != 0;
  if (!g_setup.files_in_use) return;
  if (g_setup.reboot_required) {
    g_setup.files_in_use = 0;
    return;
  }
  g_setup.reboot_option = 1;
  g_setup.reboot_required = 1;
  g_setup.launch_after_install[0] = 0;
  g_setup.launch_after_install[1] = 0;
}

static void LogExpandedLines(const char* kind, const StringList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    char* text = ExpandVariables(list.Get(i));
    if (text) LogLine(g_setup.rollback_log, kind, text, false, false);
    FreeMemory(text);
  }
}

// The Add/Remove Programs entry. Its errors are not reported: the product works without it.
static void RegisterUninstaller(const char* uninstaller) {
  char* key = ConcatenateTexts(kUninstallKeyBase, g_setup.short_product_name);
  char* line = ConcatenateTexts("2,", key, ",1");
  const char* name = g_setup.full_product_name ? g_setup.full_product_name : "";
  if (key) {
    WriteRegistryValue(0x80000002, key, "DisplayName", REG_SZ, name, (uint32_t)TextLength(name) + 1);
    WriteRegistryValue(0x80000002, key, "UninstallString", REG_SZ, uninstaller,
                       (uint32_t)TextLength(uninstaller) + 1);
  }
  if (line) LogLine(g_setup.rollback_log, "e", line, false, false);
  FreeMemory(key);
  FreeMemory(line);
}

static bool HasUninstaller() { return (g_setup.install_flags & kCreateUninstallerFlag) != 0; }

// A package whose files all go elsewhere still gets the folder that its uninstaller and log go into;
// without it the Add/Remove Programs entry would name a program that is not there.
static bool CreateInstallFolder(const InstallPage& page, const char* uninstaller) {
  char* folder = ParentFolder(uninstaller);
  bool made = !folder || !*folder || CreateFolderPath(folder, page.window) == 0;
  FreeMemory(folder);
  return made;
}

// Every phase after the files; false for the failed outcome.
static bool RunLaterPhases(const InstallPage& page, const WorkerPaths& paths) {
  if (HasUninstaller()) {
    if (!CreateInstallFolder(page, paths.uninstaller)) return false;
    LogLine(g_setup.rollback_log, "b", paths.uninstaller, !PathExists(paths.uninstaller, nullptr), false);
    LogLine(g_setup.rollback_log, "b", paths.final_log, !PathExists(paths.final_log, nullptr), false);
  }
  SettleRestartFlags();
  if (g_setup.shortcuts.Count()) ShowPhase(page, 5);
  if (!InstallShortcuts(page)) return false;
  if (g_setup.registry_values.Count() || HasUninstaller()) ShowPhase(page, 6);
  if (!InstallRegistryValues(page)) return false;
  if (g_setup.ini_entries.Count()) ShowPhase(page, 7);
  if (!InstallIniEntries(page)) return false;
  if (g_setup.associations.Count()) ShowPhase(page, 8);
  if (!InstallAssociations(page)) return false;
  ShowPhase(page, 13);
  if (IsInstallCancelled()) return false;
  SetEvent(g_setup.install_done_event);
  LogExpandedLines("d", g_setup.uninstall_programs);
  LogExpandedLines("f", g_setup.uninstall_dll_calls);
  if (HasUninstaller()) RegisterUninstaller(paths.uninstaller);
  return true;
}

// Start-up, the file phase and the later phases; false for the failed outcome.
static bool RunPhases(const InstallPage& page, const WorkerPaths& paths) {
  ProgramView view;
  bool go_on = MapProgramFile(&view);
  uint32_t package_offset = go_on ? ReadU16(view.base + kPackageOffsetField) : 0;
  if (go_on && (package_offset < kDosHeaderSize || package_offset >= view.size)) {
    ReportDamagedFileTable(page.window, nullptr);
    go_on = false;
  }
  if (go_on && HasUninstaller() && !CopyUninstallerStub(view, package_offset, paths.uninstaller_copy)) {
    const char* copy = paths.uninstaller_copy ? paths.uninstaller_copy : g_setup.temp_folder;
    go_on = AskToContinue(page.window, 11, copy, SystemErrorText(GetLastError()));
    // Going on installs the product without an uninstaller rather than with a broken one.
    g_setup.install_flags &= (uint8_t)~kCreateUninstallerFlag;
  }
  if (go_on) {
    uint64_t package_size = view.size - package_offset;
    go_on = InstallFiles(view.base + package_offset, package_size > 0xFFFFFFFF ? 0xFFFFFFFF : (uint32_t)package_size,
                         page);
  }
  UnmapProgramFile(&view);
  if (!go_on) return false;
  SetInstallProgress(page, 100);
  return RunLaterPhases(page, paths);
}

static void KeepInstallation(const WorkerPaths& paths) {
  DeleteFileA(g_setup.rollback_log_path);
  if (!HasUninstaller()) return;
  WriteFinalInstallLog(paths.final_log);
  SetFileAttributesA(paths.uninstaller, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(paths.uninstaller);
  MoveFileA(paths.uninstaller_copy, paths.uninstaller);
}

static void ScheduleRestartReplacements() {
  for (int i = 0; i < g_setup.reboot_targets.Count(); ++i) {
    ReplaceAtRestart(g_setup.reboot_temp_files.Get(i), g_setup.reboot_targets.Get(i));
    if (TextEquals(g_setup.reboot_shared.Get(i), "1")) ChangeSharedCount(g_setup.reboot_targets.Get(i), false);
  }
}

static void DiscardRestartReplacements() {
  for (int i = 0; i < g_setup.reboot_temp_files.Count(); ++i) DeleteFileA(g_setup.reboot_temp_files.Get(i));
  g_setup.reboot_temp_files.Clear();
  g_setup.reboot_targets.Clear();
  g_setup.reboot_shared.Clear();
}

static void PostToFrame(const InstallPage& page, UINT message, WPARAM command) {
  HWND frame = page.window ? GetParent((HWND)page.window) : nullptr;
  if (frame) PostMessageA(frame, message, command, 0);
}

unsigned long __stdcall RunInstallWorker(void* page_window) {
  MSG message;
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  InstallPage page = FindPageControls(page_window);
  WorkerPaths paths = MakeWorkerPaths();
  SettleVariables();
  g_setup.reboot_temp_files.Create(4);
  g_setup.reboot_targets.Create(4);
  g_setup.reboot_shared.Create(4);
  CreateRollbackLog();
  paths.uninstaller_copy = MakeTempFilePath();
  bool success = paths.uninstaller && paths.final_log && RunPhases(page, paths);

  CloseRollbackLog();
  if (success) KeepInstallation(paths);
  if (paths.uninstaller_copy) DeleteFileA(paths.uninstaller_copy);
  FreeMemory(paths.uninstaller);
  FreeMemory(paths.final_log);
  FreeMemory(paths.uninstaller_copy);
  if (success) {
    ScheduleRestartReplacements();
    PostToFrame(page, WM_COMMAND, 1011);
  } else {
    DiscardRestartReplacements();
    RollBackInstallation();
    PostToFrame(page, WM_USER + 12, 0);
  }
  return 0;
}
