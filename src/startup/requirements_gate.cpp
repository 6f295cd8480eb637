#include "startup/requirements_gate.h"

#include <stdint.h>
#include <string.h>

#include "base/chars.h"
#include "package/package_state.h"
#include "system/system_facts.h"

char g_missing_release[48];

// The releases a group knows, packed: per release its keyword, a NUL, the name shown after the group's
// prefix (empty when that is the keyword itself), a NUL. An empty keyword ends the list. The minimum
// levels follow in the same order.
struct ReleaseTable {
  const char* prefix;
  const char* releases;
  const uint16_t* minimums;
};

static const char kWindowsReleases[] =
    "95OSR2\0" "95 OSR2\0" "NT4\0" "\0" "98\0" "\0" "98SE\0" "98 SE\0" "ME\0" "\0" "2000\0" "\0"
    "XP\0" "\0" "2003\0" "2003 Server\0" "Vista\0" "\0" "7\0" "\0" "8\0" "\0" "8.1\0" "\0" "10\0" "\0";
static const uint16_t kWindowsMinimums[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

static const char kBrowserReleases[] =
    "6.0SP1\0" "6.0 SP1\0" "6.0\0" "\0" "5.5SP2\0" "5.5 SP2\0" "5.5SP1\0" "5.5 SP1\0" "5.5\0" "\0"
    "5.01SP3\0" "5.01 SP3\0" "5.01SP2\0" "5.01 SP2\0" "5.01SP1\0" "5.01 SP1\0" "5.01\0" "\0"
    "5.0\0" "\0" "4.01SP2\0" "4.01 SP2\0" "4.01SP1\0" "4.01 SP1\0" "4.01\0" "\0" "4.0\0" "\0"
    "3.02\0" "\0" "3.01\0" "\0" "3.0\0" "\0";
static const uint16_t kBrowserMinimums[] = {19, 18, 17, 16, 15, 14, 13, 12, 11,
                                            10, 9,  8,  7,  6,  5,  4,  3};

static const char kDirectXReleases[] =
    "9.0\0" "\0" "8.1\0" "\0" "8.0\0" "\0" "7.0\0" "\0" "6.1\0" "\0" "6.0\0" "\0" "5.0\0" "\0"
    "3.0\0" "\0" "2.0\0" "\0" "1.0\0" "\0";
static const uint16_t kDirectXMinimums[] = {0x900, 0x801, 0x800, 0x700, 0x601,
                                            0x600, 0x500, 0x300, 0x200, 0x100};

static const char kAccessReleases[] =
    "97\0" "\0" "97SR1\0" "97 SR1\0" "97SR2\0" "97 SR2\0" "2000\0" "\0" "2000SR1\0" "2000 SR1\0"
    "2000SR2\0" "2000 SR2\0" "XP\0" "\0";
static const uint16_t kAccessMinimums[] = {1, 2, 3, 4, 5, 6, 7};

static const ReleaseTable kWindows = {"Microsoft Windows ", kWindowsReleases, kWindowsMinimums};
static const ReleaseTable kBrowser = {"Internet Explorer ", kBrowserReleases, kBrowserMinimums};
static const ReleaseTable kDirectX = {"DirectX ", kDirectXReleases, kDirectXMinimums};
static const ReleaseTable kAccess = {"Microsoft Access ", kAccessReleases, kAccessMinimums};

// Every name fits: the longest is "Microsoft Windows 2003 Server".
static void SetMissingRelease(const char* prefix, const char* name) {
  size_t prefix_length = strlen(prefix);
  memcpy(g_missing_release, prefix, prefix_length);
  memcpy(g_missing_release + prefix_length, name, strlen(name) + 1);
}

// True, with the release's name set, when the keyword names a release above the measured level. An
// empty or unknown keyword demands nothing.
static bool IsReleaseMissing(const ReleaseTable& table, const char* keyword, int32_t level) {
  if (!keyword || !*keyword) return false;
  const char* row = table.releases;
  for (int i = 0; *row; ++i) {
    const char* shown = row + strlen(row) + 1;
    if (TextEqualsNoCase(row, keyword)) {
      if ((uint32_t)level >= table.minimums[i]) return false;
      SetMissingRelease(table.prefix, *shown ? shown : row);
      return true;
    }
    row = shown + strlen(shown) + 1;
  }
  return false;
}

int CheckRequirements() {
  g_missing_release[0] = '\0';
  const char* windows = g_package.requirement_os;
  if (windows && TextEqualsNoCase(windows, "NT") && !g_system.nt_platform) return kNtPlatformMissing;
  if (IsReleaseMissing(kWindows, windows, g_system.os_level)) return kWindowsTooOld;
  // The 95/98/ME family has no administrators: the demand only applies to NT-family systems.
  if (g_package.requirement_admin && g_system.nt_platform && !g_system.is_administrator) {
    return kAdministratorMissing;
  }
  if (IsReleaseMissing(kBrowser, g_package.requirement_browser, g_system.browser_level)) {
    return kBrowserTooOld;
  }
  if (IsReleaseMissing(kDirectX, g_package.requirement_directx, g_system.directx_version)) {
    return kDirectXTooOld;
  }
  if (IsReleaseMissing(kAccess, g_package.requirement_access, g_system.access_level)) return kAccessTooOld;
  return kRequirementsMet;
}
