#include "install/install_worker.h"

#include <windows.h>

#include "base/chars.h"
#include "base/file_io.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/text.h"
#include "install/association_phase.h"
#include "install/file_phase.h"
#include "install/ini_phase.h"
#include "install/install_questions.h"
#include "install/install_state.h"
#include "install/registry_phase.h"
#include "install/shortcut_phase.h"
#include "log/install_log.h"
#include "package/package_format.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "system/message_box.h"
#include "system/registry_value.h"
#include "system/restart_replace.h"
#include "system/shared_count.h"
#include "system/worker_control.h"

const char kUninstallKeyBase[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

struct WorkerPaths {
  char* uninstaller;
  char* final_log;
  char* uninstaller_copy;
};

// The item line is cleared with every new phase: it names what the last phase was doing.
static void ShowInstallPhase(WorkerWatcher* watcher, InstallingPageEntry entry) {
  ShowItem(watcher, "");
  ShowPhase(watcher, LookupString(kInstallingPage, entry));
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

// The uninstaller is the stub alone: the bytes before the package (less than 64 KiB).
static bool CopyUninstallerStub(uint32_t package_offset, const char* copy_path) {
  uint8_t* stub = copy_path ? (uint8_t*)AllocateZeroed(package_offset) : nullptr;
  if (!stub || ReadFileAt(g_process.own_file, 0, stub, package_offset) != (int32_t)package_offset) {
    FreeMemory(stub);
    return false;
  }
  HANDLE file = CreateFileA(copy_path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_TEMPORARY, nullptr);
  DWORD written = 0;
  bool copied = file != INVALID_HANDLE_VALUE && WriteFile(file, stub, package_offset, &written, nullptr) &&
                written == package_offset;
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  FreeMemory(stub);
  return copied;
}

// Files in use are replaced at the next restart, which the finish page then offers.
static void SettleRestartFlags() {
  g_install.files_in_use = g_install.reboot_targets.Count() != 0;
  if (!g_install.files_in_use) return;
  if (g_install.reboot_required) {
    g_install.files_in_use = 0;
    return;
  }
  g_install.reboot_option = 1;
  g_install.reboot_required = 1;
  g_package.launch_after_install[0] = 0;
  g_package.launch_after_install[1] = 0;
}

static void LogExpandedLines(char kind, const StringList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    char* text = ExpandVariables(list.Get(i));
    if (text) LogLine(g_log.rollback_log, kind, text, false, false);
    FreeMemory(text);
  }
}

// The Add/Remove Programs entry. Its errors are not reported: the product works without it. The
// command is quoted: unquoted, a path with blanks would let a planted "C:\Program.exe" run instead.
// A product installed for one user is listed in that user's hive, which needs no administrator.
static void RegisterUninstaller(const char* uninstaller) {
  char* key = ConcatenateTexts(kUninstallKeyBase, g_package.short_product_name);
  char* command = ConcatenateTexts("\"", uninstaller, "\"");
  const char* name = g_package.full_product_name ? g_package.full_product_name : "";
  uint32_t root = (g_package.install_flags & kPerUserInstallFlag) ? kCurrentUser : kLocalMachine;
  if (key && command) {
    WriteRegistryValue(root, key, "DisplayName", REG_SZ, name, (uint32_t)TextLength(name) + 1);
    WriteRegistryValue(root, key, "UninstallString", REG_SZ, command, (uint32_t)TextLength(command) + 1);
  }
  LogWholeKey(root, key, false);
  FreeMemory(command);
  FreeMemory(key);
}

static bool HasUninstaller() { return (g_package.install_flags & kCreateUninstallerFlag) != 0; }

// A package whose files all go elsewhere still gets the folder that its uninstaller and log go into;
// without it the Add/Remove Programs entry would name a program that is not there.
static bool CreateInstallFolder(WorkerWatcher* watcher, const char* uninstaller) {
  char* folder = ParentFolder(uninstaller);
  bool made = !folder || !*folder || CreateFolderPath(folder, QuestionOwner(watcher)) == 0;
  FreeMemory(folder);
  return made;
}

// Every phase after the files; false for the failed outcome.
static bool RunLaterPhases(WorkerWatcher* watcher, const WorkerPaths& paths) {
  if (HasUninstaller()) {
    if (!CreateInstallFolder(watcher, paths.uninstaller)) return false;
    LogLine(g_log.rollback_log, kLogFile, paths.uninstaller, !PathExists(paths.uninstaller, nullptr), false);
    LogLine(g_log.rollback_log, kLogFile, paths.final_log, !PathExists(paths.final_log, nullptr), false);
  }
  SettleRestartFlags();
  if (g_package.shortcuts.Count()) ShowInstallPhase(watcher, kPhaseCreatingShortcuts);
  if (!InstallShortcuts(watcher)) return false;
  if (g_package.registry_values.Count() || HasUninstaller()) {
    ShowInstallPhase(watcher, kPhaseCreatingRegistryEntries);
  }
  if (!InstallRegistryValues(watcher)) return false;
  if (g_package.ini_entries.Count()) ShowInstallPhase(watcher, kPhaseModifyingIniFiles);
  if (!InstallIniEntries(watcher)) return false;
  if (g_package.associations.Count()) ShowInstallPhase(watcher, kPhaseCreatingAssociations);
  if (!InstallAssociations(watcher)) return false;
  ShowInstallPhase(watcher, kPhaseFinishing);
  if (IsWorkerCancelled()) return false;
  SetEvent(g_worker.install_done_event);
  LogExpandedLines(kLogUninstallProgram, g_package.uninstall_programs);
  LogExpandedLines(kLogUninstallDllCall, g_package.uninstall_dll_calls);
  if (HasUninstaller()) RegisterUninstaller(paths.uninstaller);
  return true;
}

// Start-up, the file phase and the later phases; false for the failed outcome.
static bool RunPhases(WorkerWatcher* watcher, const WorkerPaths& paths) {
  // The program file is read, never mapped: a package of any size leaves the address space alone.
  uint64_t size = 0;
  uint8_t field[2] = {};
  bool go_on = GetFileSize64(g_process.own_file, &size) &&
               ReadFileAt(g_process.own_file, kPackageOffsetField, field, sizeof(field)) == (int32_t)sizeof(field);
  uint32_t package_offset = ReadU16(field);
  if (go_on && (package_offset < kDosHeaderSize || package_offset >= size)) {
    ReportDamagedFileTable(QuestionOwner(watcher), nullptr);
    go_on = false;
  }
  if (go_on && HasUninstaller() && !CopyUninstallerStub(package_offset, paths.uninstaller_copy)) {
    const char* copy = paths.uninstaller_copy ? paths.uninstaller_copy : g_process.temp_folder;
    go_on = AskToContinue(QuestionOwner(watcher), kErrorCannotCreateFile, copy, SystemErrorText(GetLastError()));
    // Going on installs the product without an uninstaller rather than with a broken one.
    g_package.install_flags &= (uint8_t)~kCreateUninstallerFlag;
  }
  if (go_on) go_on = InstallFiles(g_process.own_file, package_offset, size - package_offset, watcher);
  if (!go_on) return false;
  ShowProgress(watcher, 100);
  return RunLaterPhases(watcher, paths);
}

static void KeepInstallation(const WorkerPaths& paths) {
  DeleteFileA(g_log.rollback_log_path);
  if (!HasUninstaller()) return;
  // Installed over an earlier version, the uninstaller must still remove what that one made.
  MergeEarlierInstallLog(paths.final_log);
  WriteFinalInstallLog(paths.final_log);
  SetFileAttributesA(paths.uninstaller, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(paths.uninstaller);
  MoveFileA(paths.uninstaller_copy, paths.uninstaller);
}

static void ScheduleRestartReplacements() {
  for (int i = 0; i < g_install.reboot_targets.Count(); ++i) {
    ReplaceAtRestart(g_install.reboot_temp_files.Get(i), g_install.reboot_targets.Get(i));
    if (TextEquals(g_install.reboot_shared.Get(i), "1")) ChangeSharedCount(g_install.reboot_targets.Get(i), false);
  }
}

static void DiscardRestartReplacements() {
  for (int i = 0; i < g_install.reboot_temp_files.Count(); ++i) DeleteFileA(g_install.reboot_temp_files.Get(i));
  g_install.reboot_temp_files.Clear();
  g_install.reboot_targets.Clear();
  g_install.reboot_shared.Clear();
}

// What the end of the run needs to know, taken once the worker has settled everything.
static void FillOutcome(WorkerOutcome* outcome, bool succeeded) {
  outcome->succeeded = succeeded;
  outcome->no_errors = g_install.no_errors;
  outcome->files_in_use = g_install.files_in_use;
  outcome->restart_needed = g_install.reboot_required;
  outcome->restart_offered = g_install.reboot_option;
  outcome->leftover_folders = nullptr;
}

void RunInstallation(WorkerRun* run) {
  WorkerWatcher* watcher = run->watcher;
  MakeWorkerQueue();
  g_install.no_errors = 1;
  WorkerPaths paths = MakeWorkerPaths();
  SettleVariables();
  g_install.reboot_temp_files.Create(4);
  g_install.reboot_targets.Create(4);
  g_install.reboot_shared.Create(4);
  CreateRollbackLog();
  paths.uninstaller_copy = MakeTempFilePath();
  bool success = paths.uninstaller && paths.final_log && RunPhases(watcher, paths);

  CloseRollbackLog();
  if (success) KeepInstallation(paths);
  if (paths.uninstaller_copy) DeleteFileA(paths.uninstaller_copy);
  FreeMemory(paths.uninstaller);
  FreeMemory(paths.final_log);
  FreeMemory(paths.uninstaller_copy);
  if (success) {
    ScheduleRestartReplacements();
  } else {
    DiscardRestartReplacements();
  }
  FillOutcome(&run->outcome, success);
}
