/*
 * Performs the start-up steps one at a time, each reporting its own failure in a message box. The
 * process step creates the heap, loads libraries, creates events and lists, and resolves the
 * folder macros. The later steps find the module's path and folder, find the temp folder, open the
 * program file and parse the command line. Later steps read fields that earlier ones set, so
 * RunSetup must keep their order.
 */
#include "startup/init_steps.h"

#include <windows.h>

#include "base/columns.h"
#include "base/file_io.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "startup/command_line.h"
#include "system/library_loader.h"
#include "system/message_box.h"
#include "system/own_handles.h"
#include "system/system_facts.h"
#include "system/windows_version.h"
#include "system/worker_control.h"

const int kModulePathSize = 32767;

static bool ShowLibraryError(const char* name) {
  ShowStartupError("Error loading %s library.", name);
  return false;
}

// The access checks work on the main thread's own token.
static void OpenThreadTokenOfSelf() {
  // Without impersonation the thread has no token, and OpenThreadToken fails.
  ImpersonateSelf(SecurityImpersonation);
  HANDLE token = nullptr;
  // On failure thread_token stays unset and the run goes on.
  if (OpenThreadToken(OwnThread(), TOKEN_ALL_ACCESS, FALSE, &token)) g_system.thread_token = token;
}

static bool InitializeProcess() {
  // Restricting the search comes before any library loads.
  RestrictLibrarySearch();
  if (!InitializeCommonControls()) return ShowLibraryError("commctl32.dll");
  // UnpackConstants may have made the heap already.
  if (!g_process.heap) g_process.heap = HeapCreate(0, 0, 0);
  if (!g_process.heap) {
    ShowStartupError(SystemErrorText(GetLastError()));
    return false;
  }
  g_process.module = GetModuleHandleA(nullptr);
  if (!g_process.module) {
    ShowStartupError("Error retrieving the module handle.");
    return false;
  }
  // Windows 95 skips the advapi32 security functions.
  if (!IsWindows95() && !LoadSecurityFunctions()) return ShowLibraryError("advapi32.dll");
  if (!LoadShellFolderFunctions()) return ShowLibraryError("shell32.dll");
  if (!CreateWorkerEvents()) {
    ShowStartupError("Error creating an event handle.");
    return false;
  }
  g_package.language_list = CreatePointerArray(10);
  if (!CreateColumnList() || !g_package.language_list) {
    ShowStartupError("Error creating DPA.");
    return false;
  }
  OpenThreadTokenOfSelf();
  // Created here so that StoreLanguageNames can set entries by language id.
  g_package.language_names.Create(5);
  // This comes last, after the shell folder functions have loaded.
  ResolveFolderMacros();
  return true;
}

// The English name of every primary language, cut at the first blank ("Chinese", not "Chinese
// (Simplified)"), for the language choice.
static void StoreLanguageNames() {
  char name[64];
  // Id 0 is skipped because it is the neutral language.
  for (int id = 1; id < kPrimaryLanguageCount; ++id) {
    LCID locale = MAKELCID(MAKELANGID(id, SUBLANG_DEFAULT), SORT_DEFAULT);
    // A language the system does not know leaves its slot empty.
    if (!GetLocaleInfoA(locale, LOCALE_SENGLANGUAGE, name, sizeof(name))) continue;
    char* blank = (char*)FindChar(name, ' ', -1, true);
    if (blank) *blank = '\0';
    g_package.language_names.Set(id, name);
  }
}

static bool FindModulePath() {
  g_process.module_path = (char*)AllocateZeroed(kModulePathSize);
  if (!g_process.module_path ||
      !GetModuleFileNameA((HMODULE)g_process.module, g_process.module_path, kModulePathSize)) {
    ShowStartupError("Error retrieving the installer module path.");
    return false;
  }
  // The base name points into module_path, so that buffer must outlive it.
  g_process.module_base_name = BaseName(g_process.module_path);
  return true;
}

static bool FindTempFolder() {
  // A zero-sized buffer returns the size required, terminator included. A size of 0 leaves
  // temp_folder null and fails below.
  DWORD size = GetTempPathA(0, nullptr);
  if (size) g_process.temp_folder = (char*)AllocateZeroed(size + 1);
  if (!g_process.temp_folder || !GetTempPathA(size + 1, g_process.temp_folder)) {
    ShowStartupError("Error getting temporary path.");
    return false;
  }
  // Removes the trailing separator so that later joins add exactly one.
  StripTrailingSeparator(g_process.temp_folder);
  return true;
}

static bool OpenOwnFile() {
  // Other readers may share the file, and reads are expected to run front to back.
  HANDLE file = CreateFileA(g_process.module_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    g_process.own_file = file;
    return true;
  }
  ShowStartupError("Error opening itself.");
  return false;
}

bool InitStep(InitStepId step) {
  switch (step) {
    case kProcessStep:
      return InitializeProcess();
    case kLanguageNamesStep:
      StoreLanguageNames();
      return true;
    case kModulePathStep:
      return FindModulePath();
    case kModuleFolderStep:
      g_process.module_folder = ParentFolder(g_process.module_path);
      return true;
    case kTempFolderStep:
      return FindTempFolder();
    case kOwnFileStep:
      return OpenOwnFile();
    case kCommandLineStep:
      ParseCommandLine(GetCommandLineA());
      // A log that cannot be written is a bad command line: the run must not go on without its account.
      if (g_process.run_log_path && !StartRunLog()) g_process.bad_switch = 1;
      return true;
  }
  // A step without a case counts as done.
  return true;
}
