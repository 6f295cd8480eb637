#include "ui/wizard_state.h"

WizardState g_wizard;
