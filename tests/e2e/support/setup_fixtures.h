// Building blocks of the setup programs that end-to-end tests make with the package writer.
#pragma once

#include <cstdint>
#include <string>

#include "package_writer.h"
#include "settings_stream.h"

namespace tlv_e2e {

// A settings stream that starts with the product record, as the builder writes it.
tlv::SettingsStream ProductSettings(const std::string& short_name, const std::string& full_name,
                                    std::uint8_t install_flags = 0);

// Contents with the stub under test and nothing else yet.
tlv::SetupProgramContents ContentsWithStub();

}  // namespace tlv_e2e
