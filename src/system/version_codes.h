// The release codes that the requirements gate compares, classified from version numbers the system
// reports. Pure: the queries that produce the numbers live beside their Win32 calls.
#pragma once

#include <stdint.h>

const int kPlatformWindows = 1;  // the 95/98/ME family
const int kPlatformNt = 2;

// The Windows version code (see windows_version.h) of a platform id, version and service-pack text.
int ClassifyWindowsVersion(uint32_t platform, uint32_t major, uint32_t minor, const char* service_pack);

// Browser raw codes from what the registry holds: the build of a "Version" text, a "Build" number, or
// an "IVer" number.
int ClassifyBrowserBuild(int32_t build);
int ClassifyBrowserShellBuild(int32_t build);
int ClassifyBrowserIVer(int32_t iver);

// The group code that the gate compares; 0 for raw codes outside the groups.
int MapBrowserRawCodeToGroup(int raw);

// The database engine code (1-7) of a program file version (most and least significant halves), or 0.
int FindAccessVersionCode(uint32_t version_ms, uint32_t version_ls);
