// DirectX is probed by what its libraries can do: each release added an interface or a library, and the
// first thing missing tells the release. Every object is released and every library freed again.
#include <string.h>
#include <windows.h>
#include <ddraw.h>

#include "base/memory.h"
#include "base/package_numbers.h"
#include "system/com_objects.h"
#include "system/component_versions.h"
#include "system/directx_version.h"
#include "system/library_loader.h"
#include "system/registry_value.h"

// The interfaces and the class whose presence marks a release.
static const GUID kDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
static const GUID kDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
static const GUID kSurface3 = {
    0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
static const GUID kSurface4 = {
    0x0B2B8630, 0xAD35, 0x11D0, {0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
static const GUID kMusicClass = {
    0x636B9F10, 0x0C7D, 0x11D1, {0x95, 0xB2, 0x00, 0x20, 0xAF, 0xDC, 0x74, 0x21}};
static const GUID kMusic = {
    0x6536115A, 0x7B2D, 0x11D2, {0xBA, 0x18, 0x00, 0x00, 0xF8, 0x75, 0xAC, 0x12}};

// Only asks whether the object answers to the interface; any pointer returned is released at once,
// so the reference count is back where it was.
static bool HasInterface(IUnknown* object, const GUID& id) {
  IUnknown* other = nullptr;
  if (FAILED(object->QueryInterface(id, (void**)&other)) || !other) return false;
  other->Release();
  return true;
}

// With a null function name, loading the library is the whole test; otherwise the export must
// exist as well. The library is freed either way.
static bool CanLoadLibrary(const char* name, const char* function) {
  HMODULE library = (HMODULE)LoadSystemLibrary(name);
  if (!library) return false;
  bool found = !function || GetProcAddress(library, function);
  FreeLibrary(library);
  return found;
}

// EndComObjects is called even when BeginComObjects fails, as that pair requires. After the
// release, the pointer is only compared with null.
static bool CanCreateMusic() {
  IUnknown* music = BeginComObjects() ? (IUnknown*)CreateComObject(kMusicClass, kMusic) : nullptr;
  if (music) music->Release();
  EndComObjects();
  return music != nullptr;
}

// DirectDrawCreateEx is looked up, not imported, so a DirectDraw library without it only yields
// 0x601 in ProbeLaterReleases.
static bool CanCreateDirectDraw7(HMODULE ddraw) {
  typedef HRESULT(WINAPI * CreateEx)(GUID*, void**, const GUID&, IUnknown*);
  CreateEx create = (CreateEx)GetProcAddress(ddraw, "DirectDrawCreateEx");
  IUnknown* draw = nullptr;
  if (!create || FAILED(create(nullptr, (void**)&draw, kDirectDraw7, nullptr)) || !draw) return false;
  draw->Release();
  return true;
}

// 8.1 kept the libraries of 8.0; only its registry record tells them apart.
static bool IsDirectX81() {
  char* version = (char*)ReadRegistryValue(kLocalMachine, "Software\\Microsoft\\DirectX", "Version", nullptr);
  // Only the first seven characters are compared, so any record that begins "4.08.01" counts; a
  // missing value gives false.
  bool is_81 = version && strlen(version) >= 7 && memcmp(version, "4.08.01", 7) == 0;
  FreeMemory(version);
  return is_81;
}

// Each test runs only when all before it passed, so the first failure names the release. With
// music and DirectDraw 7 creatable and D3D8.DLL but no D3D9.DLL loadable, the result is 0x800 or
// 0x801.
static uint32_t ProbeLaterReleases(HMODULE ddraw) {
  if (!CanCreateMusic()) return 0x600;
  if (!CanCreateDirectDraw7(ddraw)) return 0x601;
  if (!CanLoadLibrary("D3D8.DLL", nullptr)) return 0x700;
  if (CanLoadLibrary("D3D9.DLL", nullptr)) return 0x900;
  return IsDirectX81() ? 0x801 : 0x800;
}

static uint32_t ProbeSurface(IDirectDrawSurface* surface, HMODULE ddraw) {
  if (!HasInterface(surface, kSurface3)) return 0x300;
  if (!HasInterface(surface, kSurface4)) return 0x500;
  return ProbeLaterReleases(ddraw);
}

static uint32_t ProbeDirectDraw(IDirectDraw* draw, HMODULE ddraw) {
  if (!HasInterface(draw, kDirectDraw2)) return 0x100;
  if (!CanLoadLibrary("DINPUT.DLL", "DirectInputCreateA")) return 0x200;
  DDSURFACEDESC description = {};
  description.dwSize = sizeof(description);
  description.dwFlags = DDSD_CAPS;
  description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  // The primary surface is made only to ask it for its later interfaces in ProbeSurface; failing
  // to make it gives 0x301.
  IDirectDrawSurface* surface = nullptr;
  if (FAILED(draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL)) ||
      FAILED(draw->CreateSurface(&description, &surface, nullptr)) || !surface) {
    return 0x301;
  }
  uint32_t version = ProbeSurface(surface, ddraw);
  // The surface is released only after ProbeSurface has returned, whatever release it found.
  surface->Release();
  return version;
}

// Gives 0 when DDRAW.DLL cannot be loaded or DirectDrawCreate fails. The library stays loaded
// through all the probes, since ProbeLaterReleases needs it for DirectDrawCreateEx, and is freed
// at the end.
uint32_t GetDirectXVersion() {
  typedef HRESULT(WINAPI * Create)(GUID*, IDirectDraw**, IUnknown*);
  HMODULE ddraw = (HMODULE)LoadSystemLibrary("DDRAW.DLL");
  if (!ddraw) return 0;
  uint32_t version = 0;
  Create create = (Create)GetProcAddress(ddraw, "DirectDrawCreate");
  IDirectDraw* draw = nullptr;
  if (create && SUCCEEDED(create(nullptr, &draw, nullptr)) && draw) {
    version = ProbeDirectDraw(draw, ddraw);
    draw->Release();
  }
  FreeLibrary(ddraw);
  return version;
}
