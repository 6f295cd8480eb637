// Going back and forth in the wizard: the program lists of the pages left and of the disabled pages
// passed over run in page order, each once; Back is hidden on the first page and from the installing page
// on; going back keeps what the pages were given. A cancel while it installs, answered No, goes on to a
// complete installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "prefix_files.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const int kDestinationEdit = 1018;
const int kGroupEdit = 1018;
const int kCurrentItem = 1005;
const char kMarksFile[] = "C:\\pages.txt";
const std::uint32_t kBigFileMegabytes = 128;

TEST(WizardNavigation, ListsRunInPageOrderBackKeepsTheChoicesAndNoGoesOn) {
  WineSession session;
  WizardPackage package;
  package.disabled_pages = {"language", "licence", "readme", "ready"};
  package.page_marks_file = kMarksFile;
  // Long enough to press Cancel while it is being written.
  package.big_file_megabytes = kBigFileMegabytes;
  std::string setup = BuildWizardSetup(package, session.prefix() + "/package");
  const WizardTexts& t = EnglishTexts();

  WizardResult result = RunWizard(session, setup, {}, {
      wizard::WaitPage(t.welcome),
      wizard::State("welcome"),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.destination),
      wizard::SetText(kDestinationEdit, "C:\\Nav"),
      wizard::State("destination"),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.shortcuts),
      wizard::SetText(kGroupEdit, "Edited Group"),
      wizard::Click(kWizardBack),
      wizard::WaitPage(t.destination),
      wizard::State("destination-again"),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.shortcuts),
      wizard::State("shortcuts-again"),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.installing),
      wizard::WaitText(kCurrentItem, "C:\\Nav\\big.bin"),  // inside the large file
      wizard::Click(kWizardCancel),
      wizard::State("installing"),
      wizard::Answer(kNoButton),
      wizard::WaitPage(t.finish),
      wizard::State("finish"),
      wizard::PressEnter(),  // Finish is the finish page's default button
      wizard::WaitEnd(),
  });
  ASSERT_TRUE(result.Completed()) << result;

  // The language page comes before the first page shown: nothing leaves it. The destination page's list
  // ran when it was first left and not again after Back.
  EXPECT_EQ(ReadLines(session.ToHostPath(kMarksFile)),
            (std::vector<std::string>{"welcome\r", "licence\r", "readme\r", "destination\r", "shortcuts\r", "ready\r",
                                      "installing\r", "finish\r"}));

  EXPECT_FALSE(result.State("welcome").Shows(kWizardBack)) << result;
  EXPECT_TRUE(result.State("destination").Offers(kWizardBack));
  EXPECT_EQ(result.State("destination-again").PageText(kDestinationEdit), "C:\\Nav");
  EXPECT_EQ(result.State("shortcuts-again").PageText(kGroupEdit), "Edited Group");
  for (const char* label : {"installing", "finish"}) {
    const WizardState& state = result.State(label);
    ASSERT_TRUE(state.frame.present) << label;
    EXPECT_FALSE(state.Shows(kWizardBack)) << label;
    EXPECT_FALSE(state.Shows(kWizardNext)) << label;
  }

  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].caption, t.caption);
  EXPECT_EQ(result.boxes[0].text, t.quit_installing_question);
  EXPECT_EQ(result.boxes[0].buttons, (std::vector<int>{kYesButton, kNoButton}));
  EXPECT_EQ(fs::file_size(session.ToHostPath("C:\\Nav\\big.bin")), kBigFileMegabytes << 20);
  EXPECT_TRUE(fs::exists(session.ToHostPath("C:\\Nav\\docs\\guide.txt")));
  const std::string programs = session.UserProfile() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  EXPECT_TRUE(fs::exists(session.ToHostPath(programs + "\\Edited Group\\Tolvane Demo.lnk")));
}

}  // namespace
}  // namespace tlv_e2e
