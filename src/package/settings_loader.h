#pragma once

#include <stdint.h>

// Bits of the product record's install flags (g_package.install_flags).
enum InstallFlag : uint8_t {
  kCompactDialogsFlag = 0x01,
  kUserChoosesGroupFlag = 0x02,  // the shortcuts page lets the user untick program-group shortcuts
  kUserChoosesDesktopFlag = 0x04,
  kUserChoosesQuickLaunchFlag = 0x08,
  kRestartAfterInstallFlag = 0x10,
  kCreateUninstallerFlag = 0x20,
};

// Bits of the product record's extra flags (g_package.extra_flags).
enum ExtraFlag : uint8_t {
  kHideWebLinkFlag = 0x01,
  kVerifyChecksumFlag = 0x02,
};

// Files one settings record into the setup state. `length_field` points at the record's u32 payload
// length; the payload follows it and the caller has checked that it lies inside the stream. Never
// fails: a record that is too short for its fields, or whose values are out of range, is ignored, and
// what memory cannot hold stays absent. Types outside 1-19 are ignored.
void LoadSettingsRecord(int32_t type, const uint8_t* length_field);
