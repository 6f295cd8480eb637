// Photographs the wizard under Wine on a virtual X screen (scripts/wizard-screens.sh, scripts/demo.sh).
//
//   wizard_screens OUTPUT_DIR              every page of a product that uses every wizard feature, in
//                                          the standard and the compact set, in English and German
//   wizard_screens OUTPUT_DIR SETUP.exe    the wizard of SETUP.exe, Next all the way through
//
// The pictures are OUTPUT_DIR/NAME.png; their paths are printed. Exit code 0 when every run went
// through, 1 otherwise (with what the driver saw), 2 for bad usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "virtual_screen.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"
#include "wizard_tour.h"

namespace {

using namespace tlv_e2e;

bool Report(const std::string& what, const WizardResult& result) {
  for (const std::string& shot : result.shots) std::cout << shot << "\n";
  if (result.Completed()) return true;
  std::cerr << "wizard_screens: " << what << " did not go through\n" << result << "\n";
  return false;
}

bool ShootEveryPage(WineSession& session, const WizardOptions& options) {
  bool all = true;
  for (bool compact : {false, true}) {
    WizardPackage package;
    package.compact = compact;
    package.background = true;
    package.finish_choices = true;
    package.big_file_megabytes = 128;  // keeps the installing page up for its picture
    std::string setup = BuildWizardSetup(package, session.prefix() + (compact ? "/compact" : "/standard"));
    for (bool german : {false, true}) {
      TourCase tour{compact, german};
      TourOptions tour_options;
      tour_options.shots = true;
      tour_options.installing_shot = true;
      all = Report(tour.name(), RunWizard(session, setup, {}, TourSteps(tour, tour_options), options)) && all;
    }
    // The quit question over the welcome page.
    const WizardTexts& t = EnglishTexts();
    std::string name = std::string(compact ? "compact" : "standard") + "-en-quit-question";
    all = Report(name, RunWizard(session, setup, {},
                                 {wizard::WaitPage(t.language), wizard::Click(kWizardNext), wizard::WaitPage(t.welcome),
                                  wizard::Click(kWizardCancel), wizard::Answer(kYesButton, name), wizard::WaitEnd()},
                                 options)) &&
          all;
  }
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: wizard_screens OUTPUT_DIR [SETUP.exe]\n";
    return 2;
  }
  std::string unavailable = VirtualScreen::Unavailable();
  if (!unavailable.empty()) {
    std::cerr << "wizard_screens: " << unavailable << "\n";
    return 1;
  }
  try {
    VirtualScreen screen(1024, 768);
    WineSession session;
    session.UseDisplay(screen.display());
    WizardOptions options;
    options.screen = &screen;
    options.shot_folder = std::filesystem::absolute(argv[1]).string();
    options.timeout = std::chrono::milliseconds(300000);
    if (argc == 2) return ShootEveryPage(session, options) ? 0 : 1;
    std::string setup = std::filesystem::absolute(argv[2]).string();
    return Report(setup, RunWizard(session, setup, {}, {wizard::Walk("demo")}, options)) ? 0 : 1;
  } catch (const std::exception& error) {
    std::cerr << "wizard_screens: " << error.what() << "\n";
    return 1;
  }
}
