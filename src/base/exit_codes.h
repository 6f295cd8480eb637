// What a setup program tells whoever started it (a deployment tool, a script, a CI job) through its exit
// code. The numbers are the ones Windows Installer uses for the same outcomes, which deployment tools
// already know; docs/shipping.md has the table for people. The uninstaller uses the same codes for the
// same outcomes of a removal.
#pragma once

#include <stdint.h>

enum SetupExitCode : uint32_t {
  kExitSuccess = 0,
  kExitCancelled = 1602,           // the user cancelled; whatever was installed has been undone
  kExitInstallFailed = 1603,       // the installation failed and was rolled back
  kExitSetupDamaged = 1620,        // the setup program is damaged, or could not read or start itself
  kExitRequirementsNotMet = 1633,  // this machine does not meet the package's requirements
  kExitBadCommandLine = 1639,      // a switch the program does not know, or /D= without a full path
  kExitRestartNeeded = 3010,       // installed; complete after the next restart
};
