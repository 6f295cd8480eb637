#pragma once

#include <stdint.h>

inline constexpr char kLogBanner[] = "=== Tolvane log file ===";  // the first line of every install log
// A log of a gigabyte is no log that an installation wrote: its readers refuse a larger one.
inline constexpr uint32_t kLargestInstallLog = 0x3FFFFFFF;

// New string: the first argument when it names a ".log" file of at least 8 characters, else the log
// beside the program (module folder, base name, ".log").
char* GetLogPath();

// Whether the file exists and begins with the banner (letter case ignored).
bool IsInstallLog(const char* path);
