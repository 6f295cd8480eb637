// The wizard driver itself, proved with dialog_preview, which shows the frames and pages from the packed
// templates without the wizard behind them: it reads the frame and the page, types, chooses and clicks
// as a user can (not a hidden button), and, with an X server, photographs the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "virtual_screen.h"
#include "wine_session.h"
#include "wizard_run.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const std::string kPreview = std::string(TLV_WINDOWS_BIN_DIR) + "/dialog_preview.exe";

TEST(WizardDriver, ReadsTypesChoosesAndRefusesWhatAUserCannotReach) {
  std::string no_screen;
  std::unique_ptr<VirtualScreen> screen = StartScreenIfAvailable(800, 600, &no_screen);
  WineSession session;
  if (screen) session.UseDisplay(screen->display());
  WizardOptions options;
  options.screen = screen.get();
  options.shot_folder = session.prefix() + "/shots";

  std::vector<WizardStep> steps = {
      wizard::WaitPage("Select language"), wizard::State("language"),
      wizard::Select(1021, "Deutsch"),     wizard::SetText(1003, "Sprache:\tneu"),
      wizard::State("chosen"),
  };
  if (screen) steps.push_back(wizard::Shot("preview"));
  steps.push_back(wizard::CloseWizard());
  steps.push_back(wizard::WaitEnd());
  WizardResult result = RunWizard(session, kPreview, {"142/129@0,0"}, steps, options);
  ASSERT_TRUE(result.Completed()) << result;

  const WizardState& language = result.State("language");
  EXPECT_EQ(language.frame.class_name, "#32770");
  EXPECT_EQ(language.frame.caption, "Setup");
  EXPECT_FALSE(language.Shows(kWizardBack));
  EXPECT_TRUE(language.Offers(kWizardNext));
  EXPECT_EQ(language.FrameControl(kWizardNext)->text, "&Next >");
  EXPECT_EQ(language.PageTitle(), "Select language");
  const ControlState* combo = language.PageControl(1021);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->class_name, "ComboBox");
  EXPECT_EQ(combo->items, (std::vector<std::string>{"Accessories", "Deutsch", "English", "Tolvane Demo"}));
  EXPECT_EQ(combo->selected, 2);
  EXPECT_GT(combo->rect.width(), 0);

  const WizardState& chosen = result.State("chosen");
  EXPECT_EQ(chosen.PageControl(1021)->selected, 1);
  EXPECT_EQ(chosen.PageText(1003), "Sprache:\tneu");
  if (screen) {
    ASSERT_EQ(result.shots.size(), 1u) << result;
    ScreenImage image;
    ASSERT_TRUE(LoadScreenImage(result.shots[0], &image));
    // The frame sits at the top left, drawn in more than one colour.
    EXPECT_NE(image.Pixel(5, 5), image.Pixel(language.frame.rect.right - 20, language.frame.rect.bottom - 20));
  } else {
    std::cerr << "no screenshot: " << no_screen << "\n";
  }

  // The hidden Back button cannot be clicked; the driver says so and ends the program.
  WizardResult refused = RunWizard(session, kPreview, {"142/129@0,0"},
                                   {wizard::WaitPage("Select language"), wizard::Click(kWizardBack)});
  EXPECT_EQ(refused.failed_step, 2) << refused;
  EXPECT_EQ(refused.failure, "control 1010 is hidden");
  EXPECT_EQ(refused.State("failure").PageTitle(), "Select language");
}

}  // namespace
}  // namespace tlv_e2e
