/*
 * Loads ole32 at run time and creates in-process COM objects through it. BeginComObjects must
 * succeed before CreateComObject can return anything. EndComObjects balances CoInitialize only
 * when that call succeeded, frees the library and clears the state, so Begin can run again.
 */
#include "system/com_objects.h"

#include <windows.h>


#include "system/library_loader.h"

typedef HRESULT(WINAPI* CreateInstanceFunction)(const GUID&, IUnknown*, DWORD, const GUID&, void**);

struct ComLibrary {
  HMODULE ole;
  CreateInstanceFunction create_instance;
  bool initialized;  // CoInitialize succeeded and is to be balanced
};

static ComLibrary g_com;

bool BeginComObjects() {
  typedef HRESULT(WINAPI * Initialize)(void*);
  g_com.ole = (HMODULE)LoadSystemLibrary("ole32.dll");
  if (!g_com.ole) return false;
  Initialize initialize = (Initialize)GetProcAddress(g_com.ole, "CoInitialize");
  g_com.create_instance = (CreateInstanceFunction)GetProcAddress(g_com.ole, "CoCreateInstance");
  // CoCreateInstance may be missing even when initialisation succeeds; CreateComObject then
  // returns null.
  g_com.initialized = initialize && SUCCEEDED(initialize(nullptr));
  return g_com.initialized;
}

void EndComObjects() {
  typedef void(WINAPI * Uninitialize)();
  if (g_com.initialized) {
    Uninitialize uninitialize = (Uninitialize)GetProcAddress(g_com.ole, "CoUninitialize");
    if (uninitialize) uninitialize();
  }
  if (g_com.ole) FreeLibrary(g_com.ole);
  g_com.ole = nullptr;
  g_com.create_instance = nullptr;
  g_com.initialized = false;
}

void* CreateComObject(const GUID& class_id, const GUID& interface_id) {
  void* object = nullptr;
  // Every failure gives null, so callers test only the pointer.
  if (!g_com.create_instance ||
      FAILED(g_com.create_instance(class_id, nullptr, CLSCTX_INPROC_SERVER, interface_id, &object))) {
    return nullptr;
  }
  return object;
}
