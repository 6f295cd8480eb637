// The rollback log gets the header and only the lines logged with the write flag; the final install log
// gets every line, in first-logged order, after the lines that only an earlier log of the product names.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "log/install_log.h"
#include "support/test_files.h"
#include "support/worker_state.h"
#include "uninstall/folder_delete.h"

namespace {

class InstallLogFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temp_ = TempFolder();
    SetUpLogState();
  }
  void TearDown() override { TearDownLogState(); }
  std::string temp_;
};

TEST_F(InstallLogFilesTest, RollbackLogHoldsOnlyWrittenLinesAndFinalLogHoldsAll) {
  ASSERT_TRUE(CreateRollbackLog());
  std::string rollback = g_log.rollback_log_path;
  EXPECT_EQ(rollback.rfind(temp_ + "\\TLV", 0), 0u) << rollback;

  void* file = g_log.rollback_log;
  LogLine(file, kLogFolder, "C:\\Tool", true, true);
  LogLine(file, kLogFile, "C:\\Tool\\old.dll", false, false);  // existed before: kept by a rollback
  LogLine(file, kLogFile, "C:\\Tool\\new.dll", true, false);
  LogLine(file, kLogFile, "c:\\tool\\OLD.DLL", true, false);   // already logged: its first fate stands
  LogLine(file, kLogRegistryKey, "2,Software\\Tool,1", true, false);
  CloseRollbackLog();

  const std::string header =
      "=== Tolvane log file ===\nTool Deluxe\nTool\n"
      "0,0xC88C00,0x0,0x1000000,0x0,MS Sans Serif,0x0,MS Sans Serif,0x0\n";
  EXPECT_EQ(ReadWholeFile(rollback),
            header + "a,C:\\Tool\nb,C:\\Tool\\new.dll\ne,2,Software\\Tool,1\n");

  std::string final_log = temp_ + "\\tlv_final.log";
  std::ofstream(final_log) << "an older log, read-only";
  SetFileAttributesA(final_log.c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(WriteFinalInstallLog(final_log.c_str()));
  EXPECT_EQ(ReadWholeFile(final_log),
            header + "a,C:\\Tool\nb,C:\\Tool\\old.dll\nb,C:\\Tool\\new.dll\ne,2,Software\\Tool,1\n");
  EXPECT_EQ(GetFileAttributesA(final_log.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  DeleteFileA(final_log.c_str());
}

TEST_F(InstallLogFilesTest, WithoutARollbackLogLinesStillCollect) {
  std::string missing = temp_ + "\\no such folder";
  g_process.temp_folder = (char*)missing.c_str();
  EXPECT_FALSE(CreateRollbackLog());
  LogLine(g_log.rollback_log, kLogFile, "C:\\Tool\\a.txt", true, false);
  EXPECT_EQ(g_log.install_log.Count(), 5);
  EXPECT_FALSE(WriteFinalInstallLog((missing + "\\x.log").c_str()));
}

// Over an earlier installation of the same product the final log takes over what the earlier log alone
// names; it replaces that log only once it is whole beside it, so a log that cannot take its place
// leaves the earlier one as it was, and no temporary file behind.
TEST_F(InstallLogFilesTest, AnEarlierLogIsMergedAndReplacedOnlyByAWholeOne) {
  ASSERT_TRUE(CreateColumnList());
  const std::string folder = temp_ + "\\tlv_upgrade";
  DeleteFolderTree(folder.c_str());
  ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  const std::string path = folder + "\\uninst.log";
  const std::string look = "1,0x0,0x0,0x0,0x0,Arial,0x0,Arial,0x0\n";
  const std::string earlier = "=== Tolvane log file ===\nTool 1.0\nTool\n" + look + "a,C:\\Tool\nb,C:\\Tool\\old.dll\n";
  std::ofstream(path, std::ios::binary) << earlier;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  ASSERT_TRUE(CreateRollbackLog());
  LogLine(g_log.rollback_log, kLogFolder, "C:\\Tool", true, true);
  LogLine(g_log.rollback_log, kLogFile, "C:\\Tool\\new.dll", true, false);
  MergeEarlierInstallLog(path.c_str());

  // Held open by another program without leave to delete it, the earlier log cannot be replaced.
  HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(WriteFinalInstallLog(path.c_str()));
  CloseHandle(holder);
  EXPECT_EQ(ReadWholeFile(path), earlier);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\TLV*").c_str(), &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left behind: " << found.cFileName;
  if (search != INVALID_HANDLE_VALUE) FindClose(search);

  ASSERT_TRUE(WriteFinalInstallLog(path.c_str()));
  char new_look[kLookLineSize];
  FormatLookLine(new_look);
  EXPECT_EQ(ReadWholeFile(path), "=== Tolvane log file ===\nTool Deluxe\nTool\n" + std::string(new_look) +
                                     "\na,C:\\Tool\nb,C:\\Tool\\old.dll\nb,C:\\Tool\\new.dll\n");
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);

  // Another product's log is replaced, not merged.
  std::ofstream(path, std::ios::binary) << "=== Tolvane log file ===\nOther 1.0\nOther\n" + look + "b,C:\\Other\\x.dll\n";
  const int lines = g_log.install_log.Count();
  MergeEarlierInstallLog(path.c_str());
  EXPECT_EQ(g_log.install_log.Count(), lines);
  DeleteFolderTree(folder.c_str());
  DestroyColumnList();
}

}  // namespace
