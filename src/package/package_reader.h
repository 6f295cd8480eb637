#pragma once

#include <stdint.h>

// Reads the package header and the settings block of the program's own file, inflates the settings,
// hands every record to the settings loader and, when the settings ask for it, verifies the checksum.
// False after it has shown why the run cannot go on.
bool LoadSettingsBlock();
