// A progress bar on the terminal while files are prepared. It appears only
// on a terminal and only once a build has taken a second, so quick builds
// and logs stay clean.
#pragma once

#include "compression_pool.h"

namespace tlvbuild {

// A ProgressReport that draws on standard error; empty when `enabled` is
// false or standard error is no terminal.
ProgressReport MakeTerminalProgress(bool enabled);

// Clears the bar's line if one was drawn.
void EndTerminalProgress();

}  // namespace tlvbuild
