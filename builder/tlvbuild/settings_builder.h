// The settings record stream of a project, in the order the setup program
// needs: the product record before the page switches (it chooses the dialog
// set they refer to), then languages and texts, then everything else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "project.h"
#include "settings_stream.h"
#include "text_tables.h"

namespace tlvbuild {

// Contents of the project's local files, already loaded and checked.
struct SettingsFiles {
  std::string licenceText;  // code page text; empty: no licence record
  std::string readmeText;
  std::vector<tlv::Bytes> bitmaps;  // one per background bitmap, in order
};

// The Add/Remove Programs values beyond DisplayName and UninstallString, as [[registry]] columns
// under the key the setup program registers the uninstaller in, in HKCU for a per-user product and
// HKLM otherwise (its registry phase comes first, and the whole key is removed on uninstall). None
// without an uninstaller. installedBytes is the size of every packaged file and the uninstaller.
std::vector<std::string> UninstallEntryRecords(const Project& project, std::uint64_t installedBytes);

tlv::SettingsStream BuildSettingsStream(const Project& project, const std::vector<LocalizedText>& texts,
                                        const SettingsFiles& files, std::uint64_t installedBytes);

}  // namespace tlvbuild
