// Decodes the payload of one settings record into named fields, with the
// names and words of the project file, for inspect.
#pragma once

#include <cstdint>
#include <vector>

#include "package_decode.h"

namespace tlvbuild {

// `codePage` is that of texts outside the language tables; localized
// strings use their language's. Problems (a payload that ends too soon, a
// string without its NUL) are appended to `problems`.
DecodedRecord DecodeSettingsRecord(std::int32_t type, const std::uint8_t* payload, std::uint32_t length,
                                   std::size_t streamOffset, int codePage,
                                   std::vector<DecodeProblem>& problems);

// The 15 columns the setup program splits a column string into.
std::vector<std::string> SplitColumnText(const std::string& text, bool quotedFirst);

}  // namespace tlvbuild
