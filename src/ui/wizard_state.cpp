/*
 * Defines the one shared wizard state and its start values, dpi 96 included.
 */
#include "ui/wizard_state.h"

WizardState g_wizard;

void ResetWizardState() {
  g_wizard.last_page = -1;
  g_wizard.current_page = -1;
  g_wizard.previous_page = -1;
  g_wizard.open_page = -1;
  g_wizard.language_selection = -1;
  g_wizard.graphics.dpi = 96;
}
