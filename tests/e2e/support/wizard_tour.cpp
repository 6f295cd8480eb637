/*
 * Builds the step list for a single pass through every page of the wizard, for one combination of
 * compact dialogs and language. At each page the list waits for the page's title, records a state
 * named after the page and can add a numbered screenshot. Typed values (folder, group) come from
 * the tour case's name, so each of the four cases installs to its own folder and group.
 */
#include "wizard_tour.h"

namespace tlv_e2e {
namespace {

// Page control ids are reused across pages and dialog sets: 1018 is the destination edit on one
// page and the group edit on the shortcuts page, while 1021 is the language combo and the compact
// group combo.
const int kLanguageCombo = 1021;
const int kDestinationEdit = 1018;
const int kGroupEdit = 1018;   // standard set
const int kGroupCombo = 1021;  // compact set
const int kLaunchCheck = 1004;
const int kReadmeCheck = 1005;
const int kCurrentItem = 1005;  // installing page

// Pads to two digits for screenshot names that sort in order: 7 gives "07", 12 stays "12".
std::string TwoDigits(int number) { return (number < 10 ? "0" : "") + std::to_string(number); }

}  // namespace

std::string TourCase::name() const { return std::string(compact ? "compact" : "standard") + (german ? "-de" : "-en"); }

const WizardTexts& TourCase::texts() const { return german ? GermanTexts() : EnglishTexts(); }

std::string TourCase::folder() const { return "C:\\Runs\\" + name(); }

std::string TourCase::group() const { return "Group " + name(); }

std::vector<WizardStep> TourSteps(const TourCase& tour, const TourOptions& options) {
  const WizardTexts& t = tour.texts();
  std::vector<WizardStep> steps;
  int shots = 0;
  // Numbers screenshots in the order pages are reached, for example "compact-de-03-welcome" for
  // the third shot.
  auto page = [&](const std::string& title, const std::string& label) {
    steps.push_back(wizard::WaitPage(title));
    steps.push_back(wizard::State(label));
    if (options.shots) steps.push_back(wizard::Shot(tour.name() + "-" + TwoDigits(++shots) + "-" + label));
  };
  // The language page is always matched by its English title, since no language has been chosen
  // yet when it first appears.
  page(EnglishTexts().language, "language");
  if (tour.german) {
    steps.push_back(wizard::Select(kLanguageCombo, "German"));
    // Choosing German relabels the page, so the next wait uses the German title.
    page(t.language, "language-relabelled");
  }
  steps.push_back(wizard::Click(kWizardNext));
  page(tour.compact ? t.compact_welcome : t.welcome, "welcome");
  steps.push_back(wizard::Click(kWizardNext));
  page(t.licence, "licence");
  steps.push_back(wizard::Click(kWizardNext));  // reads Yes
  page(t.readme, "readme");
  steps.push_back(wizard::Click(kWizardNext));
  // The page is waited for before typing, and its state is recorded after typing, so the state
  // shows the typed folder.
  steps.push_back(wizard::WaitPage(t.destination));
  steps.push_back(wizard::SetText(kDestinationEdit, tour.folder()));
  page(t.destination, "destination");
  steps.push_back(wizard::Click(kWizardNext));
  steps.push_back(wizard::WaitPage(t.shortcuts));
  steps.push_back(wizard::SetText(tour.compact ? kGroupCombo : kGroupEdit, tour.group()));
  page(t.shortcuts, "shortcuts");
  steps.push_back(wizard::Click(kWizardNext));
  page(t.ready, "ready");
  steps.push_back(wizard::Click(kWizardNext));  // reads Install
  if (options.installing_shot) {
    steps.push_back(wizard::WaitPage(t.installing));
    // Waits until the current-item text names big.bin under the typed folder. Without a large file
    // in the package, this wait can only time out.
    steps.push_back(wizard::WaitText(kCurrentItem, tour.folder() + "\\big.bin"));
    page(t.installing, "installing");
  }
  page(t.finish, "finish");
  // Nothing is started behind the wizard's back.
  steps.push_back(wizard::Check(kLaunchCheck, false));
  steps.push_back(wizard::Check(kReadmeCheck, false));
  steps.push_back(wizard::Click(kWizardCancel));  // reads Finish
  steps.push_back(wizard::WaitEnd());
  return steps;
}

}  // namespace tlv_e2e
