// The rollback log gets the header and only the lines logged with the write flag; the final install log
// gets every line, in first-logged order.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "base/chars.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "log/install_log.h"
#include "support/test_files.h"
#include "support/worker_state.h"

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

}  // namespace
