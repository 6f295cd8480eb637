#include "install/shortcut_link.h"

#include <windows.h>
#include <shlobj.h>

#include "system/library_loader.h"

// ole32 is loaded only while links are made: the stub imports nothing it needs only here.
static const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

const int kLinkPathChars = 1024;  // the wide link path with its terminator

typedef HRESULT(WINAPI* CreateInstanceFunction)(const GUID&, IUnknown*, DWORD, const GUID&, void**);

struct ComLibrary {
  HMODULE ole;
  CreateInstanceFunction create_instance;
  bool initialized;  // CoInitialize succeeded and is to be balanced
};

static ComLibrary g_com;

void BeginShortcuts() {
  typedef HRESULT(WINAPI * Initialize)(void*);
  g_com.ole = (HMODULE)LoadSystemLibrary("ole32.dll");
  if (!g_com.ole) return;
  Initialize initialize = (Initialize)GetProcAddress(g_com.ole, "CoInitialize");
  g_com.create_instance = (CreateInstanceFunction)GetProcAddress(g_com.ole, "CoCreateInstance");
  g_com.initialized = initialize && SUCCEEDED(initialize(nullptr));
}

void EndShortcuts() {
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

static bool SaveLink(IShellLinkA* link, const char* link_path) {
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(kPersistFileInterface, (void**)&file)) || !file) return false;
  WCHAR wide[kLinkPathChars];
  bool saved = MultiByteToWideChar(CP_ACP, 0, link_path, -1, wide, kLinkPathChars) &&
               SUCCEEDED(file->Save(wide, TRUE));
  file->Release();
  return saved;
}

bool CreateShortcut(const char* link_path, const char* target, const char* arguments,
                    const char* working_folder, const char* icon_file, int32_t icon_index,
                    int32_t show_command, uint32_t hot_key) {
  IShellLinkA* link = nullptr;
  if (!g_com.create_instance ||
      FAILED(g_com.create_instance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkInterface,
                                   (void**)&link)) ||
      !link) {
    return false;
  }
  link->SetPath(target);
  link->SetWorkingDirectory(working_folder);
  if (show_command) link->SetShowCmd(show_command);
  if (hot_key & 0xFFFF) link->SetHotkey((WORD)hot_key);
  if (*icon_file) link->SetIconLocation(icon_file, icon_index);
  link->SetArguments(arguments);
  bool saved = SaveLink(link, link_path);
  link->Release();
  return saved;
}
