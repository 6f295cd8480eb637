// Shared files: one count per file under SharedDLLs, shared by every product that installs the file.
#include "system/shared_count.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// The key under HKEY_LOCAL_MACHINE that holds one value per shared file path, with the file's
// count in that value's data.
const char kSharedDlls[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

// True only when the key opens and has a value named by the path; the value's type and data are
// not read, so a value of any size counts as present.
bool HasCountValue(const char* path) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_QUERY_VALUE, &key)) return false;
  bool found = RegQueryValueExA(key, path, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  RegCloseKey(key);
  return found;
}

TEST(SharedCount, TwoInstallsAndTwoReleases) {
  const char path[] = "C:\\Program Files\\Common Files\\tlvshared.dll";
  // The first install creates the value with 1 and the second raises it to 2.
  EXPECT_EQ(ChangeSharedCount(path, false), 1u);
  EXPECT_EQ(ChangeSharedCount(path, false), 2u);
  EXPECT_EQ(ChangeSharedCount(path, true), 1u);
  EXPECT_TRUE(HasCountValue(path));
  // The last release deletes the value instead of storing 0.
  EXPECT_EQ(ChangeSharedCount(path, true), 0u);
  EXPECT_FALSE(HasCountValue(path));
  // A release without a count stays at 0 and creates nothing.
  EXPECT_EQ(ChangeSharedCount(path, true), 0u);
  EXPECT_FALSE(HasCountValue(path));
}

TEST(SharedCount, CountIsTheValuesFirstFourBytes) {
  const char path[] = "C:\\Tool\\odd.dll";
  HKEY key;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr), 0);
  // Only the first four bytes are the count, 5 here; the trailing 9s are ignored, so one install
  // gives 6 and one release goes back to 5.
  const BYTE eight_bytes[] = {5, 0, 0, 0, 9, 9, 9, 9};
  RegSetValueExA(key, path, 0, REG_BINARY, eight_bytes, sizeof(eight_bytes));
  RegCloseKey(key);
  EXPECT_EQ(ChangeSharedCount(path, false), 6u);
  EXPECT_EQ(ChangeSharedCount(path, true), 5u);
  // Five more releases take 5 down to 0, and reaching 0 deletes the value.
  for (int i = 0; i < 5; ++i) ChangeSharedCount(path, true);
  EXPECT_FALSE(HasCountValue(path));
}

}  // namespace
