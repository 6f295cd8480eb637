// The setup program's own icon and version record, set by the project: the
// builder rebuilds the stub's resource section (the last section of the
// stub) with them. The uninstaller is the stub's bytes, so it carries them
// too.
#pragma once

#include <cstdint>
#include <string>

#include "file_table.h"

namespace tlvbuild {

struct Branding {
  tlv::Bytes icon;  // the bytes of an .ico file; empty keeps the stub's icon
  std::string productName;
  std::string version;  // "1.2.3.4"; fewer parts are padded with 0
  std::string company;
  std::string description;
  std::string copyright;
};

struct BrandedStub {
  std::string error;  // empty on success: why the stub could not be branded
  tlv::Bytes stub;
};

// The stub with a new resource section: the icon's images (16 and 32
// pixels, 4 or 8 bits each), the version record and the stub's own
// manifest. Refuses an icon or a stub it cannot use, and a result of 65,536
// bytes or more (the package offset is 16 bits), saying why.
BrandedStub BrandStub(const tlv::Bytes& stub, const Branding& branding);

// The stub with its manifest asking Windows (Vista and later) for `level`: "asInvoker",
// "highestAvailable" or "requireAdministrator". Refuses a stub whose manifest names no level.
BrandedStub SetExecutionLevel(const tlv::Bytes& stub, const std::string& level);

// The execution level the stub's manifest asks for; empty when it names none (or the stub has no
// manifest that can be read).
std::string ReadExecutionLevel(const tlv::Bytes& stub);

}  // namespace tlvbuild
