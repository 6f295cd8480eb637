// Authenticode signatures of setup programs: signing through osslsigncode
// right after a build, and what `inspect` says about a signature.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "project.h"

namespace tlvbuild {

// Signs the program at `path` in place as [sign] says; paths in `spec` are
// relative to `projectFolder`. Returns "" on success, else what went wrong
// (osslsigncode missing, its own message, a password variable not set).
std::string SignProgramFile(const std::string& path, const SigningSpec& spec, const std::string& projectFolder);

struct SignerReport {
  std::string subject;  // of the signing certificate, as osslsigncode prints it
  bool verified = false;  // osslsigncode accepted the signature and its chain
};

// Nothing when osslsigncode is not installed or finds no signer.
std::optional<SignerReport> ReadSigner(const std::string& path);

}  // namespace tlvbuild
