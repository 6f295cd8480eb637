#pragma once

// The whole run: start-up steps, the run-mode decision and the install or uninstall path. Returns when
// the run is over; the caller releases the setup state.
void RunSetup();
