// Restarting Windows at the end of a run.
#pragma once

// Asks Windows to restart, with the shutdown program as the fallback. True when the restart started.
bool RestartComputer(bool forced);
