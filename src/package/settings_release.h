// The end of the settings.
#pragma once

// Frees everything the settings records and the folder macros put into the package state.
void ReleaseSettings();
