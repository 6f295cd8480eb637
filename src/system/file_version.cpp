/*
 * Reads file versions in two ways. GetFileVersion maps the file as data only and walks its first
 * RT_VERSION resource to the fixed file information. GetModuleVersion first loads the module and
 * asks its DllGetVersion, and falls back to GetFileVersion when there is no answer.
 * FormatModuleVersion turns either result into dotted text. With check_binary, both depend on
 * IsWindowsProgram, and GetModuleVersion loads only files that also carry a component extension.
 */
#include "system/file_version.h"

#include <windows.h>

#include "base/chars.h"
#include "system/library_loader.h"

const DWORD kFixedFileInfoSignature = 0xFEEF04BD;

// GetBinaryTypeA is looked up because the 95/98/ME family may lack it; there the test fails.
static bool IsWindowsProgram(const char* path) {
  typedef BOOL(WINAPI * GetBinaryType)(const char*, DWORD*);
  GetBinaryType get_binary_type = (GetBinaryType)FindKernelFunction("GetBinaryTypeA");
  DWORD type;
  return get_binary_type && get_binary_type(path, &type) &&
         (type == SCS_32BIT_BINARY || type == SCS_64BIT_BINARY);
}

// The root of a version resource: its length, the length of its value, its type, the key in UTF-16,
// then the value, the fixed file information, at the next 32-bit boundary.
static const VS_FIXEDFILEINFO* FindFixedFileInfo(const BYTE* block, DWORD size) {
  // Offset 6 skips the three 16-bit fields for the lengths and the type; the loop then walks the
  // UTF-16 key up to its zero unit.
  DWORD offset = 6;
  while (offset + 2 <= size && (block[offset] | block[offset + 1])) offset += 2;
  // Steps past the terminator and rounds up to a multiple of 4: a terminator at offset 36 gives
  // (36 + 2 + 3) & ~3 = 40.
  offset = (offset + 2 + 3) & ~3u;
  if (size < 4 || offset + sizeof(VS_FIXEDFILEINFO) > size) return nullptr;
  // The value length in bytes 2 and 3 must cover a whole fixed file information block.
  if ((block[2] | block[3] << 8) < (int)sizeof(VS_FIXEDFILEINFO)) return nullptr;
  const VS_FIXEDFILEINFO* info = (const VS_FIXEDFILEINFO*)(block + offset);
  return info->dwSignature == kFixedFileInfoSignature ? info : nullptr;
}

struct VersionSearch {
  uint32_t* version;
  bool found;
};

// Reads the first version resource and stops the enumeration.
static BOOL CALLBACK ReadFirstVersionResource(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
  VersionSearch* search = (VersionSearch*)param;
  HRSRC resource = FindResourceA(module, name, type);
  HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
  const BYTE* block = loaded ? (const BYTE*)LockResource(loaded) : nullptr;
  const VS_FIXEDFILEINFO* info = block ? FindFixedFileInfo(block, SizeofResource(module, resource))
                                       : nullptr;
  if (info) {
    search->version[0] = info->dwFileVersionMS;
    search->version[1] = info->dwFileVersionLS;
    search->found = true;
  }
  // FALSE after the first name, found or not, so only the first version resource is ever read.
  return FALSE;
}

bool GetFileVersion(const char* path, uint32_t version[2], bool check_binary) {
  if (check_binary && !IsWindowsProgram(path)) return false;
  HMODULE file = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!file) return false;
  VersionSearch search = {version, false};
  // The enumeration's own result is ignored; only search.found tells whether a version was read.
  EnumResourceNamesA(file, (LPCSTR)RT_VERSION, ReadFirstVersionResource, (LONG_PTR)&search);
  FreeLibrary(file);
  return search.found;
}

static bool HasComponentExtension(const char* path) {
  int length = TextLength(path);
  if (length < 4) return false;
  const char* extension = path + length - 4;
  return TextEqualsNoCase(extension, ".dll") || TextEqualsNoCase(extension, ".ocx") ||
         TextEqualsNoCase(extension, ".tlb");
}

struct ComponentVersionInfo {
  DWORD size;
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platform;
};

static bool AskComponentVersion(const char* path, uint32_t version[2]) {
  HMODULE module = LoadLibraryExA(path, nullptr, 0);
  if (!module) return false;
  typedef HRESULT(WINAPI * GetDllVersion)(ComponentVersionInfo*);
  GetDllVersion get_version = (GetDllVersion)GetProcAddress(module, "DllGetVersion");
  ComponentVersionInfo info = {sizeof(info), 0, 0, 0, 0};
  bool answered = get_version && SUCCEEDED(get_version(&info));
  if (answered) {
    // DllGetVersion gives no fourth part, so the low 16 bits of version[1] stay 0: major 6, minor
    // 0, build 2900 give 0x00060000 and 0x0B540000.
    version[0] = info.major << 16 | info.minor;
    version[1] = info.build << 16;
  }
  FreeLibrary(module);
  return answered;
}

bool GetModuleVersion(const char* path, uint32_t version[2], bool check_binary) {
  // A file that fails either test skips straight to the data-only read, which then repeats the
  // program check.
  bool may_load = !check_binary || (IsWindowsProgram(path) && HasComponentExtension(path));
  if (may_load && AskComponentVersion(path, version)) return true;
  return GetFileVersion(path, version, check_binary);
}

bool FormatModuleVersion(const char* path, char* text, bool check_binary) {
  uint32_t version[2];
  text[0] = '\0';
  if (!GetModuleVersion(path, version, check_binary)) return false;
  // HIWORD and LOWORD split each half into two 16-bit parts, so the text has at most 23 characters
  // and its terminator.
  wsprintfA(text, "%u.%u.%u.%u", HIWORD(version[0]), LOWORD(version[0]), HIWORD(version[1]),
            LOWORD(version[1]));
  return true;
}
