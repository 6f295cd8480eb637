// What the wizard leaves for the end of the run.
#pragma once

#include <stdint.h>

struct WizardState {
  int32_t last_page;  // the page the wizard ended on; -1 when it was cancelled or failed
};

extern WizardState g_wizard;
