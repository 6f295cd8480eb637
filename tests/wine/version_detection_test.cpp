// Release codes of Windows, the browser, DirectX and the database engine: classified from version
// numbers, and read from the registry and the files of the test's Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/memory.h"
#include "support/test_files.h"
#include "system/component_versions.h"
#include "system/directx_version.h"
#include "system/file_version.h"
#include "system/registry_value.h"
#include "system/version_codes.h"
#include "system/windows_version.h"

namespace {

// The numeric value of the predefined HKEY_LOCAL_MACHINE handle, in the form the registry helpers
// take their root.
const uint32_t kLocalMachine = 0x80000002;

TEST(WindowsVersionCode, ClassifiesEveryReleaseAndCountsLaterNtReleasesAsNewest) {
  struct Case {
    uint32_t platform, major, minor;
    const char* service_pack;
    int code;
  } cases[] = {
      {1, 4, 0, "", 1},         {1, 4, 0, " B ", 1},     {1, 4, 0, " C ", 2},
      {1, 4, 10, "", 4},        {1, 4, 10, " A ", 5},    {1, 4, 90, " ", 6},
      {1, 4, 3, "", 0},         {1, 5, 0, "", 0},        {0, 3, 10, "", 0},  // Win32s
      {2, 3, 10, "", 0},        {2, 3, 51, "", 3},       {2, 4, 0, "Service Pack 6a", 3},
      {2, 5, 0, "", 7},         {2, 5, 1, "Service Pack 2", 8},              {2, 5, 2, "", 9},
      {2, 5, 3, "", 10},        {2, 6, 0, "", 10},       {2, 6, 1, "", 11},  {2, 6, 2, "", 12},
      {2, 6, 3, "", 13},        {2, 6, 4, "", 13},       {2, 10, 0, "", 14}, {2, 11, 0, "", 14},
      {1, 4, 10, nullptr, 4},
  };
  // The failure message names the case, printing a null service pack as empty.
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyWindowsVersion(c.platform, c.major, c.minor, c.service_pack), c.code)
        << c.platform << " " << c.major << "." << c.minor << " '" << (c.service_pack ? c.service_pack : "")
        << "'";
  }
}

// Runs once per Windows release that the prefix reports (TLV_WINE_VERSION).
TEST(WindowsVersionOnRelease, ClassifiesTheRunningRelease) {
  // Without the variable, the test fails at once rather than passing unchecked.
  const char* release = getenv("TLV_WINE_VERSION");
  ASSERT_NE(release, nullptr);
  struct Expected {
    const char* release;
    int code;  // Wine's 98 reports the " A " of the second edition
    bool nt;
  } expected[] = {{"win98", 5, false}, {"winxp", 8, true}, {"win7", 11, true}, {"win10", 14, true}};
  // Only the entry whose name matches runs its checks and returns; a release with no entry falls
  // through to FAIL.
  for (const Expected& e : expected) {
    if (strcmp(e.release, release) != 0) continue;
    EXPECT_EQ(GetWindowsVersionCode(), e.code);
    EXPECT_EQ(IsNtPlatform(), e.nt);
    EXPECT_FALSE(IsWindows95());
    return;
  }
  FAIL() << "no expectation for " << release;
}

// Sets a machine value for the test and puts the old one back afterwards.
class MachineValue {
 public:
  // A null result is taken as no old value. Otherwise the text is copied into old_ before the
  // buffer is freed.
  MachineValue(const char* key, const char* name) : key_(key), name_(name) {
    char* old = (char*)ReadRegistryValue(kLocalMachine, key, name, nullptr);
    had_value_ = old != nullptr;
    if (old) old_ = old;
    FreeMemory(old);
  }
  // Puts the old text back, or removes the value when there was none, so each test leaves the
  // machine key as it found it.
  ~MachineValue() {
    if (had_value_) {
      Set(old_.c_str());
    } else {
      Remove();
    }
  }
  // The length counts the terminating zero. ASSERT_EQ in a void method fails the test and returns.
  void Set(const char* text) {
    ASSERT_EQ(WriteRegistryValue(kLocalMachine, key_, name_, REG_SZ, text, strlen(text) + 1), 0u);
  }
  // A key that cannot be opened leaves nothing to remove.
  void Remove() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    RegDeleteValueA(key, name_);
    RegCloseKey(key);
  }

 private:
  // Only the pointers are kept, so the key and name strings must outlive the object; the tests
  // pass literals.
  const char* key_;
  const char* name_;
  bool had_value_;
  std::string old_;
};

const char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer";
const char kShellKey[] = "Software\\Microsoft\\Windows\\Internet Explorer";

TEST(BrowserCodes, TakeTheVersionBuildFirstThenTheShellBuildThenIVer) {
  MachineValue version(kBrowserKey, "Version");
  MachineValue build(kShellKey, "Build");
  MachineValue iver(kShellKey, "IVer");
  // Build and IVer stay set through every Version case, so those results come from Version despite
  // them.
  build.Set("1300");
  iver.Set("101");

  struct Case {
    const char* version;
    int raw, group;
  } versions[] = {
      {"6.0.2900.2180", 39, 19}, {"6.0.2600.0000", 38, 18}, {"6.0.3790.0", 42, 19},
      {"6.0.3718.0", 41, 0},     {"6.0.3789.0", 41, 0},     {"6.0.3663.0", 40, 19},
      {"5.00.2479.1", 37, 18},   {"5.00.2478.1", 36, 18},
      {"4.72", 36, 18},          {"9.11.9600.18376", 42, 19},
  };
  // 6.0.3718.0 and 6.0.3789.0 give raw 41, whose group in the table below is 0.
  for (const Case& c : versions) {
    version.Set(c.version);
    EXPECT_EQ(GetIeRawCode(), c.raw) << c.version;
    EXPECT_EQ(GetIeGroupCode(), c.group) << c.version;
  }

  // With Version gone, the Build value decides. "0x514" is 1300 written in hex and gives the same
  // codes.
  version.Remove();
  struct Number {
    const char* text;
    int raw, group;
  } builds[] = {{"1300", 7, 5}, {"1299", 6, 4}, {"1215", 6, 4}, {"1158", 5, 3},
                {"1155", 4, 3}, {"1154", 2, 2}, {"0x514", 7, 5}};
  for (const Number& b : builds) {
    build.Set(b.text);
    EXPECT_EQ(GetIeRawCode(), b.raw) << "Build " << b.text;
    EXPECT_EQ(GetIeGroupCode(), b.group) << "Build " << b.text;
  }

  // Without Build, IVer decides; with all three values gone, both codes are 0.
  build.Remove();
  Number ivers[] = {{"101", 3, 2}, {"102", 2, 2}, {"300", 2, 2}, {"100", 1, 1}};
  for (const Number& v : ivers) {
    iver.Set(v.text);
    EXPECT_EQ(GetIeRawCode(), v.raw) << "IVer " << v.text;
    EXPECT_EQ(GetIeGroupCode(), v.group) << "IVer " << v.text;
  }

  iver.Remove();
  EXPECT_EQ(GetIeRawCode(), 0);
  EXPECT_EQ(GetIeGroupCode(), 0);
}

TEST(BrowserCodes, EveryRawCodeHasItsGroup) {
  // groups[raw] is the expected group of each raw code from 0 to 43. Raw 39 maps to 19, as the
  // 6.0.2900.2180 case shows above.
  const int groups[] = {0,  1,  2,  2,  3,  3,  4,  5,  6,  6,  6,  7,  8,  9,  10,
                        10, 10, 10, 10, 11, 11, 11, 11, 11, 12, 12, 13, 13, 14, 15,
                        15, 15, 15, 15, 16, 17, 18, 18, 18, 19, 19, 0,  19, 20};
  for (int raw = 0; raw < 44; ++raw) EXPECT_EQ(MapBrowserRawCodeToGroup(raw), groups[raw]) << raw;
  // One past the table and negative codes both give 0.
  EXPECT_EQ(MapBrowserRawCodeToGroup(44), 0);
  EXPECT_EQ(MapBrowserRawCodeToGroup(-1), 0);
}

// Only exact matches count: 8.0.0.3513, 8.1.0.3512 and 10.0.2627.0 each give 0.
TEST(AccessCode, ComparesTheFourVersionNumbers) {
  struct Case {
    uint16_t a, b, c, d;
    int code;
  } cases[] = {
      {8, 0, 0, 3512, 1}, {8, 0, 0, 4122, 2},  {8, 0, 0, 5903, 3}, {8, 0, 0, 2719, 4},
      {8, 0, 0, 3822, 5}, {8, 0, 0, 4506, 6},  {10, 0, 2627, 1, 7}, {8, 0, 0, 3513, 0},
      {8, 1, 0, 3512, 0}, {10, 0, 2627, 0, 0}, {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The two numbers pack a.b and c.d into 32-bit halves. 8.0.0.4122 becomes 0x00080000 and
    // 0x0000101A, which gives code 2.
    EXPECT_EQ(FindAccessVersionCode((uint32_t)c.a << 16 | c.b, (uint32_t)c.c << 16 | c.d), c.code)
        << c.a << "." << c.b << "." << c.c << "." << c.d;
  }
}

// A copy of this test program whose only resource is a version record with the given version.
std::string WriteVersionedProgram(const char* name, uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string path = TempFolder() + "\\" + name;
  // The copy is made from this program, so the result is a real Windows program. Any failure
  // returns an empty path, which the tests assert against.
  if (!CopyFileA(self, path.c_str(), FALSE)) return "";
#pragma pack(push, 2)
  // A version resource header followed by the fixed info; packing at 2 keeps the explicit padding
  // word as the only filler. The header is 6 bytes plus 32 for the 16-character key, and the
  // padding brings it to 40, so the fixed info starts on a 4-byte boundary.
  struct {
    WORD length, value_length, type;
    WCHAR key[16];
    WORD padding;
    VS_FIXEDFILEINFO fixed;
  } record = {};
#pragma pack(pop)
  record.length = sizeof(record);
  record.value_length = sizeof(VS_FIXEDFILEINFO);
  // Copies all 16 wide characters, the terminating zero included.
  memcpy(record.key, L"VS_VERSION_INFO", sizeof(record.key));
  // The signature and structure version that mark a valid VS_FIXEDFILEINFO.
  record.fixed.dwSignature = 0xFEEF04BD;
  record.fixed.dwStrucVersion = 0x10000;
  record.fixed.dwFileVersionMS = (DWORD)a << 16 | b;
  record.fixed.dwFileVersionLS = (DWORD)c << 16 | d;
  // TRUE removes every existing resource, so the version record becomes the only one.
  HANDLE update = BeginUpdateResourceA(path.c_str(), TRUE);
  if (!update) return "";
  bool written = UpdateResourceA(update, (LPCSTR)RT_VERSION, MAKEINTRESOURCEA(1),
                                 MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), &record, sizeof(record));
  // The update is discarded when writing the resource failed, and either failure yields an empty
  // path.
  if (!EndUpdateResourceA(update, !written) || !written) return "";
  return path;
}

// The App Paths default value names the program whose version is compared. An unmatched version, a
// missing file and a missing value each give 0.
TEST(AccessCode, ReadsTheVersionOfTheProgramThatAppPathsNames) {
  MachineValue program("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\MSACCESS.EXE", "");
  // 8.0.0.4122 is listed above as code 2; the program one build later matches nothing.
  std::string sr1 = WriteVersionedProgram("tlv_access_sr1.exe", 8, 0, 0, 4122);
  std::string unknown = WriteVersionedProgram("tlv_access_other.exe", 8, 0, 0, 4123);
  ASSERT_FALSE(sr1.empty());
  ASSERT_FALSE(unknown.empty());

  program.Set(sr1.c_str());
  EXPECT_EQ(GetAccessVersionCode(), 2);
  program.Set(unknown.c_str());
  EXPECT_EQ(GetAccessVersionCode(), 0);
  program.Set("C:\\no\\such\\MSACCESS.EXE");
  EXPECT_EQ(GetAccessVersionCode(), 0);
  program.Remove();
  EXPECT_EQ(GetAccessVersionCode(), 0);
  DeleteFileA(sr1.c_str());
  DeleteFileA(unknown.c_str());
}

TEST(FileVersion, ReadsTheFixedVersionOfTheFirstVersionRecord) {
  std::string program = WriteVersionedProgram("tlv_versioned.exe", 65535, 2, 3, 4);
  ASSERT_FALSE(program.empty());
  uint32_t version[2] = {};
  ASSERT_TRUE(GetFileVersion(program.c_str(), version, false));
  // 65535.2 and 3.4 packed into two halves, with the major number in the high word of the first.
  EXPECT_EQ(version[0], 0xFFFF0002u);
  EXPECT_EQ(version[1], 0x00030004u);
  EXPECT_TRUE(GetFileVersion(program.c_str(), version, true)) << "a Windows program passes the check";

  // The same version as dotted text, each part in decimal.
  char text[kVersionTextSize];
  EXPECT_TRUE(FormatModuleVersion(program.c_str(), text, false));
  EXPECT_STREQ(text, "65535.2.3.4");
  DeleteFileA(program.c_str());
}

TEST(FileVersion, FilesWithoutVersionRecordGiveNone) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);  // built without resources
  std::string text_file = TempFolder() + "\\tlv_not_a_program.dll";
  HANDLE file = CreateFileA(text_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written;
  // 19 bytes that begin like a program but hold nothing after.
  WriteFile(file, "MZ but nothing more", 19, &written, nullptr);
  CloseHandle(file);

  // This program, a file without a program body and a missing file each fail all three readers.
  for (const std::string& path : {std::string(self), text_file, TempFolder() + "\\tlv_missing.dll"}) {
    // Preset values: for the text, the check below shows that a failure empties it.
    uint32_t version[2] = {7, 7};
    EXPECT_FALSE(GetFileVersion(path.c_str(), version, false)) << path;
    EXPECT_FALSE(GetModuleVersion(path.c_str(), version, false)) << path;
    char text[kVersionTextSize] = "x";
    EXPECT_FALSE(FormatModuleVersion(path.c_str(), text, false)) << path;
    EXPECT_STREQ(text, "") << path;
  }
  DeleteFileA(text_file.c_str());
}

// The version a component reports itself, asked the way the system's own tools ask it.
bool AskDllVersion(const char* path, uint32_t version[2]) {
  HMODULE module = LoadLibraryA(path);
  if (!module) return false;
  // Shaped like DLLVERSIONINFO, with its size field set to the 20 bytes of five DWORDs.
  struct {
    DWORD size, major, minor, build, platform;
  } info = {20, 0, 0, 0, 0};
  typedef HRESULT(WINAPI * GetVersion)(void*);
  GetVersion get = (GetVersion)GetProcAddress(module, "DllGetVersion");
  bool asked = get && SUCCEEDED(get(&info));
  // Packed like a file version: major and minor in the first half, and the build in the high word
  // of the second with its low word left 0.
  version[0] = info.major << 16 | info.minor;
  version[1] = info.build << 16;
  FreeLibrary(module);
  return asked;
}

// GetModuleVersion has to agree with the answer comctl32 gives through DllGetVersion, not with its
// file record.
TEST(ModuleVersion, PrefersWhatTheComponentReportsOverItsFileVersion) {
  char path[MAX_PATH];
  GetSystemDirectoryA(path, MAX_PATH);
  strcat(path, "\\comctl32.dll");
  uint32_t reported[2], module[2], file[2];
  ASSERT_TRUE(AskDllVersion(path, reported));
  ASSERT_TRUE(GetFileVersion(path, file, false));
  ASSERT_TRUE(GetModuleVersion(path, module, false));
  EXPECT_EQ(module[0], reported[0]);
  EXPECT_EQ(module[1], reported[1]);
  EXPECT_NE(module[1], file[1]) << "the fixture must tell the two sources apart";
}

TEST(ModuleVersion, WithTheCheckOnlyWindowsProgramsAreRead) {
  std::string data = TempFolder() + "\\tlv_data.ocx";
  HANDLE file = CreateFileA(data.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  std::string program = WriteVersionedProgram("tlv_checked.exe", 1, 2, 3, 4);
  ASSERT_FALSE(program.empty());

  uint32_t version[2];
  // An empty file named .ocx is rejected when the check is on.
  EXPECT_FALSE(GetModuleVersion(data.c_str(), version, true));
  // Not named as a component: not loaded, but its file version still counts.
  EXPECT_TRUE(GetModuleVersion(program.c_str(), version, true));
  // 1.2 packed as the high and low words.
  EXPECT_EQ(version[0], 0x00010002u);
  DeleteFileA(data.c_str());
  DeleteFileA(program.c_str());
}

// Moves a library of the system folder aside for the test and puts it back afterwards.
class LibraryAside {
 public:
  // The library is renamed to its name plus .aside. moved_ records whether that worked, so only a
  // moved library is put back.
  explicit LibraryAside(const char* name) {
    char folder[MAX_PATH];
    GetSystemDirectoryA(folder, MAX_PATH);
    path_ = std::string(folder) + "\\" + name;
    moved_ = MoveFileA(path_.c_str(), (path_ + ".aside").c_str()) != FALSE;
  }
  ~LibraryAside() {
    if (moved_) MoveFileA((path_ + ".aside").c_str(), path_.c_str());
  }
  bool moved() const { return moved_; }

 private:
  std::string path_;
  bool moved_;
};

TEST(DirectXVersion, FindsTheNewestReleaseWhoseLibrariesAreThere) {
  // Wine carries every library and interface up to the newest release the probe knows.
  EXPECT_EQ(GetDirectXVersion(), 0x900u);

  // Declared before the libraries are moved, so it is destroyed after they are put back, and the
  // old Version value is restored last.
  MachineValue record("Software\\Microsoft\\DirectX", "Version");
  LibraryAside d3d9("d3d9.dll");
  ASSERT_TRUE(d3d9.moved());
  // With d3d9.dll away, the DirectX Version value tells 8.1 from 8.0; a value with only two parts
  // reads as 8.0.
  record.Set("4.08.01.0881");
  EXPECT_EQ(GetDirectXVersion(), 0x801u);
  record.Set("4.08.00.0400");
  EXPECT_EQ(GetDirectXVersion(), 0x800u);
  record.Set("4.08");
  EXPECT_EQ(GetDirectXVersion(), 0x800u);

  // With d3d8.dll away too, the result is 0x700 even with the 8.1 value set.
  LibraryAside d3d8("d3d8.dll");
  ASSERT_TRUE(d3d8.moved());
  record.Set("4.08.01.0881");
  EXPECT_EQ(GetDirectXVersion(), 0x700u);
}

}  // namespace
