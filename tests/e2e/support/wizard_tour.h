// The whole way through the wizard of the product of wizard_package.h, page by page, as the full-run
// tests and the screenshot tool take it.
#pragma once

#include <string>
#include <vector>

#include "wizard_package.h"
#include "wizard_run.h"

namespace tlv_e2e {

struct TourCase {
  bool compact = false;
  bool german = false;
  std::string name() const;           // "standard-en", "compact-de", ...
  const WizardTexts& texts() const;
  std::string folder() const;         // the destination typed in, C:\Runs\NAME
  std::string group() const;          // the program group typed in
};

struct TourOptions {
  bool shots = false;           // a screenshot "NAME-NN-PAGE" of every page
  // Also of the installing page, taken while it names the product's large file (which must be there).
  bool installing_shot = false;
};

// Every page in order, each recorded as a state named after it ("language", "language-relabelled" after
// choosing German, "welcome", "licence", "readme", "destination", "shortcuts", "ready", "installing",
// "finish"), then Finish.
std::vector<WizardStep> TourSteps(const TourCase& tour, const TourOptions& options = TourOptions());

}  // namespace tlv_e2e
