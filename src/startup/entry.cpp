#include <windows.h>

#include "startup/init_steps.h"
#include "startup/run_setup.h"
#include "startup/runtime.h"
#include "startup/setup_state.h"

// The process entry point (named on the linker command line). There is no C runtime to call it.
extern "C" void TolvaneMain() {
  RunGlobalConstructors();
  ResetSetupState();
  RunSetup();
  ReleaseSetupState();
  ExitProcess(0);
}
