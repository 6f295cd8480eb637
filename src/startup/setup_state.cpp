/*
 * Holds the single run-state record and its non-zero defaults.
 */
#include "setup_state.h"

SetupState g_setup;

void ResetSetupState() {
  g_setup.own_file = (void*)(intptr_t)-1;
  g_setup.current_language = 9;
  g_setup.no_errors = 1;
  g_setup.integrity_check = 1;
  g_setup.last_page = -1;
}
