// A component of an installed product, as the DLL-call tests need one: exported functions of both
// calling conventions with none, one and two string arguments, and a registration entry. Every call
// is recorded in `calls` for the tests to read.
#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

extern "C" {

__declspec(dllexport) char calls[4096];

static void Record(const char* function, const char* first, const char* second) {
  size_t used = strlen(calls);
  if (used > sizeof(calls) - 200) used = 0;  // the long stack tests only look at the last call
  snprintf(calls + used, sizeof(calls) - used, "%s(%s%s%s);", function, first ? first : "",
           second ? "," : "", second ? second : "");
}

__declspec(dllexport) int __cdecl CdeclNone() {
  Record("CdeclNone", nullptr, nullptr);
  return 7;
}

__declspec(dllexport) int __cdecl CdeclOne(const char* first) {
  Record("CdeclOne", first, nullptr);
  return atoi(first);
}

__declspec(dllexport) int __cdecl CdeclTwo(const char* first, const char* second) {
  Record("CdeclTwo", first, second);
  return atoi(first) * 10 + atoi(second);
}

__declspec(dllexport) int __stdcall StdcallOne(const char* first) {
  Record("StdcallOne", first, nullptr);
  return atoi(first);
}

__declspec(dllexport) int __stdcall StdcallTwo(const char* first, const char* second) {
  Record("StdcallTwo", first, second);
  return atoi(first) * 10 + atoi(second);
}

// Notes whether COM was already initialised on this thread when the entry ran.
__declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  HRESULT result = CoInitialize(nullptr);
  Record("DllRegisterServer", result == S_FALSE ? "ole" : "no ole", nullptr);
  if (SUCCEEDED(result)) CoUninitialize();
  return S_OK;
}

}  // extern "C"
