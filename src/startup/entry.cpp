#include <windows.h>

#include "base/file_io.h"
#include "base/process_state.h"
#include "package/package_state.h"
#include "startup/packed_constants.h"
#include "startup/release.h"
#include "startup/run_setup.h"

// The process entry point (named on the linker command line). There is no C runtime to call it, and
// none is needed: every global starts zero-filled and has no constructor to run.
extern "C" void TolvaneMain() {
  UnpackConstants();
  SetPackageDefaults();
  RunSetup();
  ReleaseSetupState();
  FinishRunLog(g_process.exit_code);
  ExitProcess(g_process.exit_code);
}
