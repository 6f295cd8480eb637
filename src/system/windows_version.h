#pragma once

// 0 unknown (or the query failed), 1 Windows 95, 2 95 OSR2, 3 NT 3.51 or 4.0, 4 Windows 98, 5 98 SE,
// 6 ME, 7 2000, 8 XP, 9 Server 2003, 10 Vista, 11 Windows 7, 12 Windows 8, 13 Windows 8.1, 14 Windows 10
// and later. The release itself, not the one a compatibility setting or a missing manifest entry shows.
int GetWindowsVersionCode();
const int kWindowsXpCode = 8;  // the first release with side-by-side assemblies; later codes follow it

bool IsNtPlatform();

// Windows 95 itself (4.0 on the Windows 9x kernel), which lacks the access-check functions.
bool IsWindows95();
