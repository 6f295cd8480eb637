/*
 * Host replacements for what the stub otherwise asks of Windows: memory through calloc and free,
 * ASCII character helpers, reads from MemoryFile objects passed as handles, and message boxes that
 * are recorded instead of shown. A fake file system, registry, user language, font list and
 * bitmaps live in function-local statics. Tests configure these through the Set functions, run the
 * code under test, then inspect RecordedBoxes, RecordedAccessChecks and RecordedFreeSpaceRoots.
 * The statics outlive each test, so ResetFakeFileSystem, ClearFakeRegistry and SetUserLanguage are
 * how a test starts clean, and ResetProgramState puts the program's own globals back.
 */
#include "host_ports.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "base/chars.h"
#include "base/file_io.h"
#include "base/path.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "install/install_state.h"
#include "log/install_log.h"
#include "package/languages.h"
#include "package/package_state.h"
#include "startup/requirements_gate.h"
#include "system/bitmaps.h"
#include "system/fonts.h"
#include "system/free_space.h"
#include "system/message_box.h"
#include "system/privileges.h"
#include "system/registry_value.h"
#include "system/system_measure.h"
#include "system/system_facts.h"
#include "uninstall/uninstall_state.h"

// A zero size still asks calloc for one byte, so every request gets a real block that FreeMemory
// can release.
void* AllocateZeroed(size_t size) { return calloc(1, size ? size : 1); }
void FreeMemory(void* block) { free(block); }

// The cast to unsigned char keeps bytes above 127 from reaching toupper as negative values.
char UpperChar(char c) { return (char)toupper((unsigned char)c); }
void UpperText(char* text) {
  for (; *text; ++text) *text = UpperChar(*text);
}
// A null text counts as length 0 rather than being passed to strlen.
int TextLength(const char* text) { return text ? (int)strlen(text) : 0; }
bool TextEquals(const char* a, const char* b) { return strcmp(a, b) == 0; }
bool TextEqualsNoCase(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// The read is counted and its size recorded before any planned failure, so a test sees the failing
// read too. fail_read_number counts from 1, so its default of 0 never matches. Reads at or past
// the end return 0, and a read near the end is cut short: with size 10, offset 8 and 4 asked for,
// 2 bytes are copied.
int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size) {
  MemoryFile* f = (MemoryFile*)file;
  ++f->reads;
  f->read_sizes.push_back(size);
  if (f->reads == f->fail_read_number) return -1;
  if (offset >= f->size) return 0;
  size_t n = f->size - offset < size ? f->size - offset : size;
  memcpy(buffer, f->data + offset, n);
  return (int32_t)n;
}

bool GetFileSize64(void* file, uint64_t* size) {
  const MemoryFile* f = (const MemoryFile*)file;
  if (f->fail_size) return false;
  *size = f->size;
  return true;
}

std::vector<RecordedBox>& RecordedBoxes() {
  static std::vector<RecordedBox> boxes;
  return boxes;
}

// The format is applied only when a first argument is given, with a missing second or third
// becoming empty text. Otherwise it is printed through "%s", so a '%' in a plain message is not
// read as a directive. Text past 1023 characters is cut off. The result is always 1, which is IDOK
// under Windows's numbering.
int ShowMessage(void* owner, const char* caption, const char* format, const char* first,
                const char* second, const char* third, uint32_t style) {
  char text[1024];
  if (first) {
    snprintf(text, sizeof(text), format, first, second ? second : "", third ? third : "");
  } else {
    snprintf(text, sizeof(text), "%s", format);
  }
  RecordedBoxes().push_back({caption ? caption : "", text, style});
  return 1;
}

struct FakeFileSystem {
  std::vector<std::string> existing;
  uint32_t missing_error = 3;
  uint64_t free_bytes = 0;
  bool granted = true;
};

static FakeFileSystem& FileSystem() {
  static FakeFileSystem file_system;
  return file_system;
}

// Only one separator is removed, so "C:\Temp\" and "C:\Temp" compare equal in PathExists.
static std::string WithoutTrailingSeparator(std::string path) {
  if (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

void SetFakeExistingPaths(const std::vector<std::string>& paths, uint32_t missing_error) {
  FileSystem().existing = paths;
  FileSystem().missing_error = missing_error;
}

void SetFakeFreeSpace(uint64_t free_bytes) { FileSystem().free_bytes = free_bytes; }

void SetFakeAccessGranted(bool granted) { FileSystem().granted = granted; }

std::vector<RecordedAccessCheck>& RecordedAccessChecks() {
  static std::vector<RecordedAccessCheck> checks;
  return checks;
}

std::vector<std::string>& RecordedFreeSpaceRoots() {
  static std::vector<std::string> roots;
  return roots;
}

void ResetFakeFileSystem() {
  // Assigning a fresh FakeFileSystem restores its member defaults: no paths exist, no bytes are
  // free and access is granted.
  FileSystem() = FakeFileSystem();
  RecordedAccessChecks().clear();
  RecordedFreeSpaceRoots().clear();
}

// Nothing to measure on the host: the requirement tests set the measured facts themselves.
void MeasureSystem(bool) {}

// Both sides are stripped of a trailing separator and compared without regard to case. The error
// is written only on a miss, and only through a non-null pointer.
bool PathExists(const char* path, uint32_t* error) {
  std::string wanted = WithoutTrailingSeparator(path);
  for (const std::string& existing : FileSystem().existing) {
    if (strcasecmp(WithoutTrailingSeparator(existing).c_str(), wanted.c_str()) == 0) return true;
  }
  if (error) *error = FileSystem().missing_error;
  return false;
}

uint64_t GetFreeSpace(const char* root) {
  RecordedFreeSpaceRoots().push_back(root);
  return FileSystem().free_bytes;
}

// The token and object type are ignored. Every call is recorded, reports the configured grant and
// returns 0.
uint32_t CheckAccess(void* token, const char* object_name, int object_type, uint32_t desired_access,
                     uint32_t* granted) {
  RecordedAccessChecks().push_back({object_name, desired_access});
  *granted = FileSystem().granted;
  return 0;
}

static std::map<std::string, std::string>& FakeRegistry() {
  static std::map<std::string, std::string> values;
  return values;
}

// Keys and value names compare without regard to case, as in the registry.
static std::string FakeRegistryPath(uint32_t root, const char* key, const char* value_name) {
  // For example, root 1, key "Software\X" and value "Name" become "1\software\x\name", so setting
  // and reading meet whatever the case.
  std::string path = std::to_string(root) + "\\" + key + "\\" + value_name;
  for (char& c : path) c = (char)tolower((unsigned char)c);
  return path;
}

void SetFakeRegistryString(uint32_t root, const std::string& key, const std::string& value_name,
                           const std::string& data) {
  FakeRegistry()[FakeRegistryPath(root, key.c_str(), value_name.c_str())] = data;
}

void ClearFakeRegistry() { FakeRegistry().clear(); }

uint8_t* ReadRegistryValue(uint32_t root, const char* key_path, const char* value_name, uint32_t* type) {
  auto found = FakeRegistry().find(FakeRegistryPath(root, key_path, value_name));
  if (found == FakeRegistry().end()) return nullptr;
  if (type) *type = 1;  // REG_SZ
  // Each hit returns a new heap copy, which the caller can release with FreeMemory, since that
  // calls free.
  return (uint8_t*)strdup(found->second.c_str());
}

// Being a static, this survives between tests, which is why the settings fixture sets it back to 9
// itself.
static uint16_t g_user_language = 9;

void SetUserLanguage(uint16_t id) { g_user_language = id; }

uint16_t GetUserLanguageId() { return g_user_language; }

bool IsFontInstalled(const char* face) {
  return !strcmp(face, "Tahoma") || !strcmp(face, "MS Sans Serif") || !strcmp(face, "Arial");
}

void* CreateBitmapFromBmp(const uint8_t* bmp, uint32_t size, const void** info_header) {
  *info_header = nullptr;
  // Only the "BM" signature is checked. The info header is handed out only when the data is long
  // enough to hold one after the 14-byte file header. The one-byte block returned stands as the
  // bitmap, so a missing DeleteBitmap shows up as a leak.
  if (size < 2 || bmp[0] != 'B' || bmp[1] != 'M') return nullptr;
  if (size >= 54) *info_header = bmp + 14;
  return malloc(1);
}

void DeleteBitmap(void* bitmap) { free(bitmap); }

void ResetProgramState() {
  g_process = ProcessState();
  g_system = SystemFacts();
  g_package = PackageState();
  // The defaults go on top of a freshly constructed PackageState, so they must follow the
  // assignment above.
  SetPackageDefaults();
  g_log = InstallLogState();
  g_install = InstallState();
  g_uninstall = UninstallState();
  g_missing_release[0] = '\0';
}
