// Version resources read from real programs: the stub as the builder brands
// it, system libraries where there are some, and every cut-off and damaged
// form of the branded stub without a crash.
#include <gtest/gtest.h>

#include <filesystem>

#include "embedded_data.h"
#include "test_support.h"
#include "version_resource.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The stub carries no version record of its own; the builder gives it the project's.
TEST(VersionResource, OfTheBrandedStubIsTheOneTheProjectStates) {
  const tlv::Bytes bare = tlvbuild::EmbeddedStub();
  EXPECT_FALSE(tlvbuild::ReadVersionResource(bare.data(), bare.size()));
  const tlv::Bytes stub = tlvtest::VersionedStub();
  const auto version = tlvbuild::ReadVersionResource(stub.data(), stub.size());
  ASSERT_TRUE(version);
  EXPECT_EQ(version->ms, 1u << 16 | 2);
  EXPECT_EQ(version->ls, 3u << 16 | 4);
}

TEST(VersionResource, NoneInFilesThatAreNoProgramsOrHaveNoVersion) {
  const std::string text = "MZ but nothing else";
  EXPECT_FALSE(tlvbuild::ReadVersionResource(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  EXPECT_FALSE(tlvbuild::ReadVersionResource(nullptr, 0));
  tlv::Bytes stub = tlvtest::VersionedStub();
  // Point the resource directory's RVA nowhere: no resources, no version.
  const std::uint32_t pe = stub[0x3C] | stub[0x3D] << 8;
  const std::uint32_t resourceEntry = pe + 24 + 96 + 2 * 8;
  for (int i = 0; i < 4; ++i) stub[resourceEntry + i] = 0;
  EXPECT_FALSE(tlvbuild::ReadVersionResource(stub.data(), stub.size()));
}

TEST(VersionResource, DamagedOrCutOffProgramsNeverCrashTheReader) {
  const tlv::Bytes stub = tlvtest::VersionedStub();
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
