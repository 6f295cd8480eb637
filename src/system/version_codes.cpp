#include "system/version_codes.h"

int ClassifyWindowsVersion(uint32_t platform, uint32_t major, uint32_t minor, const char* service_pack) {
  // The second character of the service-pack text (" A ", " C ") marks the updated 95 and 98 releases.
  char mark = service_pack && service_pack[0] ? service_pack[1] : '\0';
  if (platform == kPlatformNt) {
    // 10 and 11 both report 10.0. A number between the known ones counts as the release below it, so
    // that a demand for an older release is met and the per-machine NT folders are chosen.
    if (major > 6) return 14;
    if (major == 6) return minor > 3 ? 13 : 10 + (int)minor;
    if (major == 5) return minor > 2 ? 10 : 7 + (int)minor;
    if (major == 4 || (major == 3 && minor == 51)) return 3;
    return 0;
  }
  if (platform != kPlatformWindows || major != 4) return 0;
  if (minor == 0) return mark == 'C' ? 2 : 1;
  if (minor == 10) return mark == 'A' ? 5 : 4;
  if (minor == 90) return 6;
  return 0;
}

struct Threshold {
  uint16_t minimum;
  uint8_t code;
};

// The code of the first threshold (highest first) that value reaches.
static int ClassifyByThresholds(int32_t value, const Threshold* thresholds, int count, int otherwise) {
  for (int i = 0; i < count; ++i) {
    if (value >= thresholds[i].minimum) return thresholds[i].code;
  }
  return otherwise;
}

int ClassifyBrowserBuild(int32_t build) {
  static const Threshold kBuilds[] = {{3790, 42}, {3718, 41}, {3663, 40},
                                      {2800, 39}, {2600, 38}, {2479, 37}};
  return ClassifyByThresholds(build, kBuilds, 6, 36);
}

int ClassifyBrowserShellBuild(int32_t build) {
  static const Threshold kBuilds[] = {{1300, 7}, {1215, 6}, {1158, 5}, {1155, 4}};
  return ClassifyByThresholds(build, kBuilds, 4, 2);
}

int ClassifyBrowserIVer(int32_t iver) {
  if (iver >= 102) return 2;
  return iver == 101 ? 3 : 1;
}

int MapBrowserRawCodeToGroup(int raw) {
  static const uint8_t kGroups[] = {0,  1,  2,  2,  3,  3,  4,  5,  6,  6,  6,  7,  8,  9,  10,
                                    10, 10, 10, 10, 11, 11, 11, 11, 11, 12, 12, 13, 13, 14, 15,
                                    15, 15, 15, 15, 16, 17, 18, 18, 18, 19, 19, 0,  19, 20};
  if (raw < 0 || raw >= (int)sizeof(kGroups)) return 0;
  return kGroups[raw];
}

int FindAccessVersionCode(uint32_t version_ms, uint32_t version_ls) {
  // The four parts of each release's program file version, code 1 first.
  static const uint16_t kReleases[][4] = {{8, 0, 0, 3512}, {8, 0, 0, 4122}, {8, 0, 0, 5903},
                                          {8, 0, 0, 2719}, {8, 0, 0, 3822}, {8, 0, 0, 4506},
                                          {10, 0, 2627, 1}};
  for (int i = 0; i < 7; ++i) {
    const uint16_t* part = kReleases[i];
    if (version_ms == ((uint32_t)part[0] << 16 | part[1]) &&
        version_ls == ((uint32_t)part[2] << 16 | part[3])) {
      return i + 1;
    }
  }
  return 0;
}
