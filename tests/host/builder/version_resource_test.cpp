// Version resources read from real programs: the stub (whose version the
// resource script states), system libraries where there are some, and
// every cut-off and damaged form of the stub without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "embedded_data.h"
#include "test_support.h"
#include "version_resource.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// FILEVERSION a,b,c,d of the stub's resource script.
tlvbuild::FileVersion VersionInResourceScript() {
  const std::string script = tlvtest::ReadText(tlvtest::SourceDirectory() + "/src/resources/tolvane.rc");
  std::smatch match;
  EXPECT_TRUE(std::regex_search(script, match, std::regex(R"(FILEVERSION\s+(\d+),\s*(\d+),\s*(\d+),\s*(\d+))")));
  auto part = [&](int i) { return static_cast<std::uint32_t>(std::stoul(match[i].str())); };
  return {part(1) << 16 | part(2), part(3) << 16 | part(4)};
}

TEST(VersionResource, OfTheStubIsTheOneItsResourceScriptStates) {
  const tlv::Bytes stub = tlvbuild::EmbeddedStub();
  const auto version = tlvbuild::ReadVersionResource(stub.data(), stub.size());
  ASSERT_TRUE(version);
  const tlvbuild::FileVersion expected = VersionInResourceScript();
  EXPECT_EQ(version->ms, expected.ms);
  EXPECT_EQ(version->ls, expected.ls);
}

TEST(VersionResource, NoneInFilesThatAreNoProgramsOrHaveNoVersion) {
  const std::string text = "MZ but nothing else";
  EXPECT_FALSE(tlvbuild::ReadVersionResource(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  EXPECT_FALSE(tlvbuild::ReadVersionResource(nullptr, 0));
  tlv::Bytes stub = tlvbuild::EmbeddedStub();
  // Point the resource directory's RVA nowhere: no resources, no version.
  const std::uint32_t pe = stub[0x3C] | stub[0x3D] << 8;
  const std::uint32_t resourceEntry = pe + 24 + 96 + 2 * 8;
  for (int i = 0; i < 4; ++i) stub[resourceEntry + i] = 0;
  EXPECT_FALSE(tlvbuild::ReadVersionResource(stub.data(), stub.size()));
}

TEST(VersionResource, DamagedOrCutOffProgramsNeverCrashTheReader) {
  const tlv::Bytes stub = tlvbuild::EmbeddedStub();
  const auto whole = tlvbuild::ReadVersionResource(stub.data(), stub.size());
  for (std::size_t length = 0; length < stub.size(); length += 97) {
    const tlv::Bytes cut(stub.begin(), stub.begin() + static_cast<std::ptrdiff_t>(length));
    const auto version = tlvbuild::ReadVersionResource(cut.data(), cut.size());
    if (version) {
      EXPECT_EQ(version->ms, whole->ms);
    }
  }
  for (std::size_t at = 0; at < 1024; ++at) {  // the headers and section table
    tlv::Bytes damaged = stub;
    damaged[at] ^= 0xFF;
    tlvbuild::ReadVersionResource(damaged.data(), damaged.size());
  }
}

#ifdef _WIN32
// The reader agrees with Windows' own version functions on system files.
TEST(VersionResource, AgreesWithWindowsOnSystemLibraries) {
  char system[MAX_PATH];
  GetSystemDirectoryA(system, MAX_PATH);
  int compared = 0;
  for (const char* name : {"kernel32.dll", "user32.dll", "comctl32.dll", "shell32.dll", "ole32.dll", "notepad.exe"}) {
    const std::string path = std::string(system) + "\\" + name;
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) continue;
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize)) {
      continue;
    }
    const tlv::Bytes bytes = tlvtest::ReadBytes(path);
    const auto version = tlvbuild::ReadVersionResource(bytes.data(), bytes.size());
    ASSERT_TRUE(version) << name;
    EXPECT_EQ(version->ms, fixed->dwFileVersionMS) << name;
    EXPECT_EQ(version->ls, fixed->dwFileVersionLS) << name;
    ++compared;
  }
  EXPECT_GE(compared, 3);
}
#else
// Wine's libraries are real PE files with version resources.
TEST(VersionResource, ReadsTheVersionsOfWineLibraries) {
  const std::filesystem::path folder = "/usr/lib/i386-linux-gnu/wine/i386-windows";
  if (!std::filesystem::exists(folder / "kernel32.dll")) GTEST_SKIP() << "no Wine libraries here";
  int versioned = 0;
  for (const char* name : {"kernel32.dll", "user32.dll", "comctl32.dll", "shell32.dll"}) {
    const tlv::Bytes bytes = tlvtest::ReadBytes((folder / name).string());
    const auto version = tlvbuild::ReadVersionResource(bytes.data(), bytes.size());
    if (version && version->ms != 0) ++versioned;
  }
  EXPECT_EQ(versioned, 4);
}
#endif

}  // namespace
