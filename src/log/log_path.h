#pragma once

inline constexpr char kLogBanner[] = "=== Tolvane log file ===";  // the first line of every install log

// New string: the first argument when it names a ".log" file of at least 8 characters, else the log
// beside the program (module folder, base name, ".log").
char* GetLogPath();

// Whether the file exists and begins with the banner (letter case ignored).
bool IsInstallLog(const char* path);
