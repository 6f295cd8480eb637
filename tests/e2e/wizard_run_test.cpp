// The wizard as a user goes through it: every page of a product that has them all, in the standard and
// the compact set, in English and in German (chosen on the language page, which re-labels the page, the
// frame and the buttons at once), and the same run under the Windows versions Wine can pretend to be.
// With an X server at hand (Xvfb) every page is also photographed into build/wizard-screens/e2e.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "virtual_screen.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"
#include "wizard_tour.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const int kLanguageLabel = 1003;
const int kLanguageCombo = 1021;
const int kDocumentView = 1017;

std::string ButtonText(const WizardState& state, int id) {
  const ControlState* button = state.FrameControl(id);
  return button != nullptr ? button->text : "<no button " + std::to_string(id) + ">";
}

void ExpectButtons(const WizardResult& result, const std::string& label, bool back, const std::string& next,
                   const std::string& cancel) {
  SCOPED_TRACE(label);
  const WizardState& state = result.State(label);
  ASSERT_TRUE(state.frame.present) << result;
  EXPECT_EQ(state.Offers(kWizardBack), back);
  if (next.empty()) {
    EXPECT_FALSE(state.Offers(kWizardNext));
  } else {
    EXPECT_TRUE(state.Offers(kWizardNext));
    EXPECT_EQ(ButtonText(state, kWizardNext), next);
  }
  EXPECT_TRUE(state.Offers(kWizardCancel));
  EXPECT_EQ(ButtonText(state, kWizardCancel), cancel);
}

void ExpectFullRun(const TourCase& run, const WizardResult& result, WineSession& session) {
  SCOPED_TRACE(run.name());
  const WizardTexts& t = run.texts();
  ASSERT_TRUE(result.Completed()) << result;
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_TRUE(result.boxes.empty()) << result;

  // Page 0 starts in the first listed language; choosing German re-labels it where it stands.
  EXPECT_EQ(result.State("language").frame.caption, EnglishTexts().caption);
  const WizardState& language = run.german ? result.State("language-relabelled") : result.State("language");
  EXPECT_EQ(language.frame.caption, t.caption);
  EXPECT_EQ(language.PageText(kLanguageLabel), run.german ? "&Sprache:" : "&Language:");
  ExpectButtons(result, run.german ? "language-relabelled" : "language", false, t.next, t.cancel);
  const ControlState* combo = language.PageControl(kLanguageCombo);
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->items, (std::vector<std::string>{"English", "German"}));
  EXPECT_EQ(combo->text, run.german ? "German" : "English");

  for (const char* label : {"welcome", "readme", "destination", "shortcuts"}) {
    EXPECT_EQ(result.State(label).frame.caption, t.caption) << label;
    ExpectButtons(result, label, true, t.next, t.cancel);
  }
  ExpectButtons(result, "licence", true, t.yes, t.no);
  ExpectButtons(result, "ready", true, t.install, t.cancel);
  ExpectButtons(result, "finish", false, "", t.finish_button);
  EXPECT_NE(result.State("licence").PageText(kDocumentView).find("This licence covers the demo product"),
            std::string::npos);
  EXPECT_NE(result.State("readme").PageText(kDocumentView).find("Read me first."), std::string::npos);

  // What the pages asked for is what was installed.
  EXPECT_TRUE(fs::exists(session.ToHostPath(run.folder() + "\\docs\\guide.txt")));
  const std::string programs = session.UserProfile() + "\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
  EXPECT_TRUE(fs::exists(session.ToHostPath(programs + "\\" + run.group() + "\\Tolvane Demo.lnk")));
}

// One prefix for all four runs: each installs into a folder and a group of its own.
TEST(WizardRun, EveryPageInBothSetsAndBothLanguages) {
  std::string no_screen;
  std::unique_ptr<VirtualScreen> screen = StartScreenIfAvailable(1024, 768, &no_screen);
  WineSession session;
  if (screen) session.UseDisplay(screen->display());
  WizardOptions options;
  options.screen = screen.get();
  options.shot_folder = TLV_SCREENS_DIR "/e2e";

  for (bool compact : {false, true}) {
    WizardPackage package;
    package.compact = compact;
    std::string setup =
        BuildWizardSetup(package, session.prefix() + (compact ? "/compact-package" : "/standard-package"));
    for (bool german : {false, true}) {
      TourCase run{compact, german};
      TourOptions tour;
      tour.shots = screen != nullptr;
      WizardResult result = RunWizard(session, setup, {}, TourSteps(run, tour), options);
      ExpectFullRun(run, result, session);
    }
  }
  if (!screen) std::cerr << "no screenshots of the pages: " << no_screen << "\n";
}

// The same English run under the versions that change what the program finds (9x, NT 5, NT 6).
TEST(WizardRun, TheSameRunUnderWindows98XpAnd10) {
  WineSession session;
  std::string setup = BuildWizardSetup(WizardPackage(), session.prefix() + "/package");
  for (const char* version : {"win98", "winxp", "win10"}) {
    SCOPED_TRACE(version);
    session.SetWindowsVersion(version);
    std::vector<WizardStep> steps = TourSteps(TourCase());
    // Each version installs into a folder of its own.
    for (WizardStep& step : steps) {
      if (step.verb == "set-text" && step.arguments[1] == TourCase().folder()) {
        step.arguments[1] = std::string("C:\\Runs\\") + version;
      }
    }
    WizardResult result = RunWizard(session, setup, {}, steps);
    ASSERT_TRUE(result.Completed()) << result;
    EXPECT_TRUE(result.boxes.empty()) << result;
    EXPECT_EQ(result.State("finish").PageTitle(), EnglishTexts().finish);
    EXPECT_TRUE(fs::exists(session.ToHostPath(std::string("C:\\Runs\\") + version + "\\docs\\guide.txt")));
  }
}

}  // namespace
}  // namespace tlv_e2e
