// The check of the destination folder before the wizard leaves the destination page, against a
// file system of the test's making.
#include "ui/destination_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_ports.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/message_box.h"
#include "system/privileges.h"

namespace {

const char kCaption[] = "Tool Setup";
const char* const kFrame = "frame";

class DestinationCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    ResetFakeFileSystem();
    RecordedBoxes().clear();
    g_package.setup_caption = (char*)kCaption;
    messages_ = FindStringTable(kMessageTable, g_package.current_language);
    errors_ = FindStringTable(kErrorTable, g_package.current_language);
    messages_->Create(4);
    errors_->Create(4);
    messages_->Set(kMessageInstallPathNotFull, "not full");
    errors_->Set(kErrorDriveMissing, "drive missing");
    errors_->Set(kErrorFolderDenied, "folder denied");
    errors_->Set(kErrorSubfolderDenied, "subfolders denied in '%s'");
    errors_->Set(kErrorTargetDriveDenied, "drive denied");
    errors_->Set(kErrorNotEnoughSpace, "no room, 100%");  // shown as it stands: never formatted
  }
  void TearDown() override {
    messages_->Destroy();
    errors_->Destroy();
    ResetFakeFileSystem();
  }
  StringList* messages_ = nullptr;
  StringList* errors_ = nullptr;
};

// Each case: the machine, what was typed, and what the user is told ("" for nothing: the page may be
// left), with the access the check asked for ("" when none was asked).
TEST_F(DestinationCheckTest, ChecksPathFolderSpaceAndAccessInTurn) {
  const uint64_t kRequired = 5000;
  struct Case {
    const char* typed;
    std::vector<std::string> existing;
    uint32_t missing_error;
    uint64_t free_bytes;
    bool granted;
    const char* told;
    const char* access;
  } cases[] = {
      {"Program Files\\Tool", {"C:"}, 3, kRequired, true, "not full", ""},
      {"C:\\Tools\\a?b", {"C:"}, 3, kRequired, true, "not full", ""},
      {"", {"C:"}, 3, kRequired, true, "not full", ""},
      {"Q:\\Tool", {"C:"}, 3, kRequired, true, "drive missing", ""},
      {"Q:\\Tool", {"C:"}, 5, kRequired, true, "drive denied", ""},  // the last test was refused
      // A new folder under an existing one: the existing one must take subfolders.
      {"C:\\Tools\\Tool", {"C:", "C:\\Tools"}, 3, kRequired, true, "", "C:\\Tools=4"},
      {"C:\\Tools\\Tool", {"C:", "C:\\Tools"}, 3, kRequired, false, "subfolders denied in 'C:\\Tools'",
       "C:\\Tools=4"},
      // The typed folder exists itself: it must take files.
      {"c:\\TOOLS", {"C:", "C:\\Tools"}, 3, kRequired, true, "", "c:\\TOOLS=2"},
      {"c:\\TOOLS", {"C:", "C:\\Tools"}, 3, kRequired, false, "folder denied", "c:\\TOOLS=2"},
      {"C:\\Tool", {"C:"}, 3, kRequired, true, "", "C:\\=4"},  // the drive root
      // Exactly the required space is enough; one byte less is not, and access is not asked then.
      {"C:\\Tool", {"C:"}, 3, kRequired - 1, true, "no room, 100%", ""},
      {"C:\\Tool", {"C:"}, 3, 0, true, "no room, 100%", ""},  // a drive the system cannot tell about
  };
  for (const Case& c : cases) {
    ResetFakeFileSystem();
    RecordedBoxes().clear();
    SetFakeExistingPaths(c.existing, c.missing_error);
    SetFakeFreeSpace(c.free_bytes);
    SetFakeAccessGranted(c.granted);
    bool accepted = ConfirmDestination((void*)kFrame, c.typed, (uint32_t)kRequired);

    EXPECT_EQ(accepted, !*c.told) << c.typed;
    std::string told;
    for (const RecordedBox& box : RecordedBoxes()) {
      told += box.text;
      EXPECT_EQ(box.caption, kCaption);
      EXPECT_EQ(box.style, kIconError);
    }
    EXPECT_EQ(told, c.told) << c.typed;
    std::string access;
    for (const RecordedAccessCheck& check : RecordedAccessChecks()) {
      access += check.object + "=" + std::to_string(check.desired_access);
    }
    EXPECT_EQ(access, c.access) << c.typed;
  }
}

// Free space and the required size compare as 64-bit numbers, for the drive of the existing folder.
TEST_F(DestinationCheckTest, FreeSpaceAboveFourGigabytesCountsInFull) {
  SetFakeExistingPaths({"D:", "D:\\Data"});
  SetFakeFreeSpace(((uint64_t)1 << 32) + 1);  // would be 1 byte in 32 bits
  EXPECT_TRUE(ConfirmDestination((void*)kFrame, "D:\\Data\\Tool", 2));
  EXPECT_TRUE(ConfirmDestination((void*)kFrame, "D:\\Data\\Tool", 0xFFFFFFFF));
  EXPECT_EQ(RecordedFreeSpaceRoots(), (std::vector<std::string>{"D:\\", "D:\\"}));
  EXPECT_TRUE(RecordedBoxes().empty());
}

// A \\server\share path names no drive whose space could be asked: the space is not checked there
// (a full share is met by the disk-full question while files are written); access still is.
TEST_F(DestinationCheckTest, ShareFolderIsNotRefusedForSpace) {
  SetFakeExistingPaths({"\\\\server\\share\\apps"});
  SetFakeFreeSpace(0);
  EXPECT_TRUE(ConfirmDestination((void*)kFrame, "\\\\server\\share\\apps\\Tool", 5000));
  EXPECT_TRUE(RecordedFreeSpaceRoots().empty());
  ASSERT_EQ(RecordedAccessChecks().size(), 1u);
  EXPECT_EQ(RecordedAccessChecks()[0].object, "\\\\server\\share\\apps");
}

// A package without the text still says what was refused, and a '%' in the path does no harm.
TEST_F(DestinationCheckTest, MissingTextShowsTheTypedPath) {
  errors_->Set(kErrorDriveMissing, nullptr);
  EXPECT_FALSE(ConfirmDestination((void*)kFrame, "Q:\\100%s", 0));
  ASSERT_EQ(RecordedBoxes().size(), 1u);
  EXPECT_EQ(RecordedBoxes()[0].text, "Q:\\100%s");
}

}  // namespace
