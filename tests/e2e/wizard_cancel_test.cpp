// Cancelling the wizard: before the installation it asks the quit question and ends without running any
// page's program list; while a large file is being installed it asks the installing question, and Yes
// leaves the machine as it was before the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "prefix_files.h"
#include "prefix_snapshot.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const char kMarksFile[] = "C:\\pages.txt";
const std::uint32_t kBigFileMegabytes = 128;
const int kCurrentItem = 1005;

TEST(WizardCancel, OnTheLicencePageNoStaysAndYesEndsWithoutPageLists) {
  WineSession session;
  WizardPackage package;
  package.page_marks_file = kMarksFile;
  std::string setup = BuildWizardSetup(package, session.prefix() + "/package");
  const WizardTexts& t = EnglishTexts();

  WizardResult result = RunWizard(session, setup, {}, {
      wizard::WaitPage(t.language),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.welcome),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.licence),
      wizard::Click(kWizardCancel),  // reads No
      wizard::Answer(kNoButton),
      wizard::State("after-no"),
      wizard::Click(kWizardCancel),
      wizard::Answer(kYesButton),
      wizard::WaitEnd(),
  });
  ASSERT_TRUE(result.Completed()) << result;
  EXPECT_EQ(result.exit_code, kExitCancelled);
  EXPECT_EQ(result.State("after-no").PageTitle(), t.licence);
  ASSERT_EQ(result.boxes.size(), 2u) << result;
  for (const WatchedBox& box : result.boxes) {
    EXPECT_EQ(box.caption, t.caption);
    EXPECT_EQ(box.text, t.quit_question);
    EXPECT_EQ(box.buttons, (std::vector<int>{kYesButton, kNoButton}));
  }
  // Only the pages left with Next ran their lists; a cancelled wizard runs no more.
  EXPECT_EQ(ReadLines(session.ToHostPath(kMarksFile)), (std::vector<std::string>{"language\r", "welcome\r"}));
  EXPECT_FALSE(fs::exists(session.ToHostPath(kWizardInstallPath)));
}

TEST(WizardCancel, WhileALargeFileIsWrittenYesUndoesEverything) {
  WineSession session;
  WizardPackage package;
  package.disabled_pages = {"language", "licence", "readme", "shortcuts", "ready"};
  package.big_file_megabytes = kBigFileMegabytes;
  std::string setup = BuildWizardSetup(package, session.prefix() + "/package");
  const WizardTexts& t = EnglishTexts();
  // A first run that ends on the welcome page: what Wine and the shell make on a program's first start is
  // no change of the installation's.
  WizardResult first = RunWizard(session, setup, {}, {wizard::WaitPage(t.welcome), wizard::Click(kWizardCancel),
                                                      wizard::Answer(kYesButton), wizard::WaitEnd()});
  ASSERT_TRUE(first.Completed()) << first;
  PrefixSnapshot before = TakeSnapshot(session);

  // Cancel is pressed while the installing page names the large file: the worker is inside it.
  const std::string big = std::string(kWizardInstallPath) + "\\big.bin";
  WizardResult result = RunWizard(session, setup, {}, {
      wizard::WaitPage(t.welcome),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.destination),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.installing),
      wizard::WaitText(kCurrentItem, big),
      wizard::Click(kWizardCancel),
      wizard::Answer(kYesButton),
      wizard::WaitEnd(),
  });
  ASSERT_TRUE(result.Completed()) << result;
  EXPECT_EQ(result.exit_code, kExitCancelled);
  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].text, t.quit_installing_question);

  PrefixSnapshot after = TakeSnapshot(session);
  EXPECT_EQ(Difference(before.files, after.files), "");
  EXPECT_EQ(Difference(before.registry, after.registry), "");
}

}  // namespace
}  // namespace tlv_e2e
