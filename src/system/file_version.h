// Versions of program files and components.
#pragma once

#include <stdint.h>

const int kVersionTextSize = 24;  // "65535.65535.65535.65535" and its terminator

// The fixed file version of the file's version resource: version[0] the most significant half,
// version[1] the least. With check_binary the file must be a 32-bit or 64-bit Windows program. The file
// is only read, never run.
bool GetFileVersion(const char* path, uint32_t version[2], bool check_binary);

// A component's own report (its DllGetVersion: major << 16 | minor, build << 16) when it gives one,
// else its file version. Loads the module, so its start-up code runs; with check_binary only Windows
// programs named .dll, .ocx or .tlb are loaded.
bool GetModuleVersion(const char* path, uint32_t version[2], bool check_binary);

// GetModuleVersion as text: the four 16-bit parts, "6.0.2900.2180". Empty text and false when there is
// no version. text holds kVersionTextSize bytes.
bool FormatModuleVersion(const char* path, char* text, bool check_binary);
