#include "system/dll_call.h"

#include <stdint.h>
#include <windows.h>

#include "base/chars.h"
#include "base/text.h"
#include "system/library_loader.h"
#include "system/message_box.h"

const DWORD kSearchLibraryFolderAndDefaults = 0x100 | 0x1000;  // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR, _DEFAULT_DIRS

// A process that restricted the library search would otherwise not look beside the component for the
// libraries it needs. The restriction is made at start-up wherever the system offers it.
static HMODULE LoadComponentLibrary(const char* path) {
  DWORD search = FindKernelFunction("SetDefaultDllDirectories") ? kSearchLibraryFolderAndDefaults : 0;
  return LoadLibraryExA(path, nullptr, search);
}

static bool IsRegistrationEntry(const char* name) {
  static const char* const kEntries[] = {"DllRegisterServer", "DllUnregisterServer", "TLBRegister",
                                         "TLBUnregister"};
  for (const char* entry : kEntries) {
    if (TextEquals(name, entry)) return true;
  }
  return false;
}

static void CallRegistrationEntry(FARPROC function) {
  typedef HRESULT(WINAPI * Initialize)(void*);
  typedef void(WINAPI * Uninitialize)();
  HMODULE ole = (HMODULE)LoadSystemLibrary("ole32.dll");
  if (!ole) return;
  Initialize initialize = (Initialize)GetProcAddress(ole, "OleInitialize");
  Uninitialize uninitialize = (Uninitialize)GetProcAddress(ole, "OleUninitialize");
  HRESULT result = initialize && uninitialize ? initialize(nullptr) : E_FAIL;
  if (result == S_OK || result == S_FALSE) {
    function();
    uninitialize();
  }
  FreeLibrary(ole);
}

// The stack pointer is kept in a register the callee preserves and put back after the call, so a
// function that removes its own arguments (stdcall) and one that leaves them (cdecl) both return to a
// clean stack.
static uint32_t CallRestoringStack(FARPROC function, const char* const* arguments, int count) {
  uint32_t result;
  __asm__ volatile(
      "movl %%esp, %%edi\n"
      "1:\n\t"
      "decl %%ecx\n\t"
      "js 2f\n\t"
      "pushl (%%esi,%%ecx,4)\n\t"
      "jmp 1b\n"
      "2:\n\t"
      "call *%%edx\n\t"
      "movl %%edi, %%esp"
      : "=a"(result), "+c"(count), "+S"(arguments), "+d"(function)
      :
      : "edi", "memory", "cc");
  return result;
}

// The function's result is shown; it fails when it equals the expected error value.
static bool CheckResult(uint32_t value, const char* expected_error) {
  bool failed = value == (uint32_t)ParseNumber(expected_error);
  char text[32];
  wsprintfA(text, failed ? "%u (error)" : "%u (success)", value);
  ShowMessage(nullptr, "dll function returned", text, nullptr, kBoxOk);
  return !failed;
}

bool CallDllFunction(const char* library_path, const char* function_name, const char* first,
                     const char* second, bool run_once, const char* expected_error, int* position,
                     StringList* list) {
  HMODULE library = LoadComponentLibrary(library_path);
  if (!library) return true;
  FARPROC function = GetProcAddress(library, function_name);
  if (!function) {
    FreeLibrary(library);
    return true;
  }
  bool succeeded = true;
  if (IsRegistrationEntry(function_name)) {
    CallRegistrationEntry(function);
  } else {
    const char* arguments[] = {first, second};
    int count = !first || !*first ? 0 : !second || !*second ? 1 : 2;
    uint32_t value = CallRestoringStack(function, arguments, count);
    if (expected_error && *expected_error) succeeded = CheckResult(value, expected_error);
  }
  if (run_once && position && list) list->Delete((*position)--);
  FreeLibrary(library);
  return succeeded;
}
