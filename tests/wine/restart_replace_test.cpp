// Files are replaced or deleted at the next restart: through the system's delayed move, and on systems
// without it through RunOnce (long target names) or wininit.ini.
#include "system/restart_replace.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/memory.h"
#include "support/test_files.h"
#include "support/test_registry.h"
#include "system/registry_value.h"

namespace {

// Read and cleaned under HKEY_LOCAL_MACHINE, the root 0x80000002.
const char kRunOnce[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// Each file gets content so the targets exist when the replacement is scheduled.
std::string TempFile(const char* name) {
  std::string path = TempFolder() + "\\" + name;
  std::ofstream(path) << "x";
  return path;
}

TEST(ReplaceAtRestart, DelayedMovesAreRecordedForTheNextStart) {
  // Cleared first so the entries this test adds are the first four.
  ClearPendingOperations();
  std::string source = TempFile("TLV1.tmp");
  std::string target = TempFile("target.dll");
  std::string leftover = TempFile("leftover.dll");
  ReplaceAtRestart(source.c_str(), target.c_str());
  // A null target schedules a deletion.
  ReplaceAtRestart(leftover.c_str(), nullptr);

  std::vector<std::string> pending = PendingOperations();
  ClearPendingOperations();
  // Pairs of source and target; "!" asks to replace an existing target, an empty target deletes.
  std::vector<std::string> expected = {"\\??\\" + source, "!\\??\\" + target, "\\??\\" + leftover, ""};
  // Entries past the fourth are cut off before comparing.
  ASSERT_GE(pending.size(), 4u);
  pending.resize(4);
  EXPECT_EQ(pending, expected);
  DeleteFileA(source.c_str());
  DeleteFileA(target.c_str());
  DeleteFileA(leftover.c_str());
}

TEST(ReplaceAtRestart, WithoutDelayedMoveLongTargetsUseRunOnceAndShortOnesWininit) {
  std::string wininit = WindowsFolder() + "\\wininit.ini";
  // Removed first so the file holds only this test's lines.
  DeleteFileA(wininit.c_str());
  std::string source = TempFile("TLV2.tmp");
  // "application.exe" has a name longer than eight characters, so it takes the RunOnce path;
  // "setup.exe" fits and goes to wininit.ini.
  std::string long_target = TempFile("application.exe");
  std::string short_target = TempFile("setup.exe");

  ScheduleReplacementWithoutDelayedMove(source.c_str(), long_target.c_str());
  // The RunOnce value is named by the source path and moves the source over the target with
  // command.com at the next start.
  char* command = (char*)ReadRegistryValue(0x80000002, kRunOnce, source.c_str(), nullptr);
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(std::string(command), "command.com /c move \"" + source + "\" \"" + long_target + "\"");
  FreeMemory(command);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kRunOnce, 0, KEY_SET_VALUE, &key), 0);
  // The entry is removed so it does not run at a later start of the prefix.
  RegDeleteValueA(key, source.c_str());
  RegCloseKey(key);

  char short_source[MAX_PATH], short_target_name[MAX_PATH];
  // wininit.ini lines use short names, so the expected text is built from them.
  GetShortPathNameA(source.c_str(), short_source, MAX_PATH);
  GetShortPathNameA(short_target.c_str(), short_target_name, MAX_PATH);
  ScheduleReplacementWithoutDelayedMove(source.c_str(), short_target.c_str());
  // A null target writes NUL as the target, which deletes the source; both lines go under one
  // [Rename] header, in call order.
  ScheduleReplacementWithoutDelayedMove(source.c_str(), nullptr);
  EXPECT_EQ(ReadWholeFile(wininit), std::string("[Rename]\r\n") + short_target_name + "=" + short_source +
                                        "\r\nNUL=" + short_source);

  DeleteFileA(wininit.c_str());
  DeleteFileA(source.c_str());
  DeleteFileA(long_target.c_str());
  DeleteFileA(short_target.c_str());
}

}  // namespace
