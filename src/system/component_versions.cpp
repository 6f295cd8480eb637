#include "system/component_versions.h"

#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/text.h"
#include "system/file_version.h"
#include "system/registry_value.h"
#include "system/version_codes.h"

static char* ReadMachineText(const char* key_path, const char* value_name) {
  return (char*)ReadRegistryValue(kLocalMachine, key_path, value_name, nullptr);
}

// The third part of a dotted version ("6.0.2900.2180" gives 2900); 0 when there is none.
static int32_t ParseBuildPart(const char* version) {
  const char* dot = FindChar(version, '.', -1, true);
  if (dot) dot = FindChar(dot + 1, '.', -1, true);
  return dot ? ParseNumber(dot + 1) : 0;
}

// Reads a number value, classifies it and frees it; -1 when the value is absent.
static int ClassifyMachineNumber(const char* key_path, const char* value_name, int (*classify)(int32_t)) {
  char* text = ReadMachineText(key_path, value_name);
  if (!text) return -1;
  int code = classify(ParseNumber(text));
  FreeMemory(text);
  return code;
}

int GetIeRawCode() {
  const char kShellKey[] = "Software\\Microsoft\\Windows\\Internet Explorer";
  char* version = ReadMachineText("Software\\Microsoft\\Internet Explorer", "Version");
  if (version) {
    int code = ClassifyBrowserBuild(ParseBuildPart(version));
    FreeMemory(version);
    return code;
  }
  int code = ClassifyMachineNumber(kShellKey, "Build", ClassifyBrowserShellBuild);
  if (code < 0) code = ClassifyMachineNumber(kShellKey, "IVer", ClassifyBrowserIVer);
  return code < 0 ? 0 : code;
}

int GetIeGroupCode() { return MapBrowserRawCodeToGroup(GetIeRawCode()); }

// The program file that the system's App Paths name for the database engine, only read for its version.
int GetAccessVersionCode() {
  char* program =
      ReadMachineText("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\MSACCESS.EXE", "");
  if (!program) return 0;
  uint32_t version[2];
  int code = GetFileVersion(program, version, false) ? FindAccessVersionCode(version[0], version[1]) : 0;
  FreeMemory(program);
  return code;
}
