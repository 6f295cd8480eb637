// The two forms of `tlvbuild inspect`: text for people, JSON for scripts.
#pragma once

#include <string>

#include "package_decode.h"

namespace tlvbuild {

std::string FormatInspectText(const DecodedProgram& program, const std::string& name);
std::string FormatInspectJson(const DecodedProgram& program, const std::string& name);

}  // namespace tlvbuild
