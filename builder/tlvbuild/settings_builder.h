// The settings record stream of a project, in the order the setup program
// needs: the product record before the page switches (it chooses the dialog
// set they refer to), then languages and texts, then everything else.
#pragma once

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

tlv::SettingsStream BuildSettingsStream(const Project& project, const std::vector<LocalizedText>& texts,
                                        const SettingsFiles& files);

}  // namespace tlvbuild
