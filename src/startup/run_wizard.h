// The installation with the wizard: the background window, the frame and its message loop, then what
// the end of the run shows and opens.
#pragma once

void RunWizardInstall();
