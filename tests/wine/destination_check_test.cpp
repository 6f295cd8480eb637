// The destination check against the real file system: folders and drives of the Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "package/package_state.h"
#include "package/string_tables.h"
#include "support/box_answerer.h"
#include "support/test_files.h"
#include "ui/destination_check.h"

namespace {

const char kCaption[] = "Tool Setup";

class DestinationCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_package.setup_caption = (char*)kCaption;
    messages_ = FindStringTable(kMessageTable, g_package.current_language);
    errors_ = FindStringTable(kErrorTable, g_package.current_language);
    messages_->Create(4);
    errors_->Create(4);
    messages_->Set(kMessageInstallPathNotFull, "not a full path");
    errors_->Set(kErrorDriveMissing, "no such drive");
    errors_->Set(kErrorNotEnoughSpace, "not enough space");
  }
  void TearDown() override {
    messages_->Destroy();
    errors_->Destroy();
    g_package.setup_caption = nullptr;
  }
  // What the check tells the user ("" for nothing) and whether it lets the page be left.
  static std::string Told(const std::string& typed, uint32_t required, bool* accepted) {
    BoxAnswerer answerer(kCaption);
    *accepted = ConfirmDestination(nullptr, typed.c_str(), required);
    return answerer.Text();
  }
  StringList* messages_ = nullptr;
  StringList* errors_ = nullptr;
};

TEST_F(DestinationCheckTest, NewFolderUnderAnExistingOneIsAccepted) {
  bool accepted = false;
  EXPECT_EQ(Told(TempFolder() + "\\tlv_no_such\\deeper\\Tool", 1, &accepted), "");
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(FolderExists(TempFolder() + "\\tlv_no_such")) << "the check creates nothing";
}

TEST_F(DestinationCheckTest, RefusalsAreToldWithTheirTexts) {
  struct Case {
    const char* typed;
    uint32_t required;
    const char* told;
  } cases[] = {
      {"Tool", 0, "not a full path;"},
      {"Q:\\Tool", 0, "no such drive;"},  // the prefix has no drive Q:
      {"C:\\Tool", 0xFFFFFFFF, ""},       // 4 GB is less than the free space of the test machine's disk
  };
  ULARGE_INTEGER available;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr));
  for (const Case& c : cases) {
    if (c.required == 0xFFFFFFFF && available.QuadPart < 0x100000000ull * 2) continue;
    bool accepted = true;
    EXPECT_EQ(Told(c.typed, c.required, &accepted), c.told) << c.typed;
    EXPECT_EQ(accepted, !*c.told) << c.typed;
  }
}

}  // namespace
