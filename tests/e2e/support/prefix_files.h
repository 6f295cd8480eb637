// Reading what a program left in a Wine prefix: text files, install logs, registry values, and the
// installer's own temporary files.
#pragma once

#include <string>
#include <vector>

#include "wine_session.h"

namespace tlv_e2e {

std::string ReadText(const std::string& host_path);
// Lines split at line feeds (a carriage return stays part of its line).
std::vector<std::string> ReadLines(const std::string& host_path);

// The data of a value in a registry file of the prefix (system.reg, user.reg) as Wine writes it
// ("\"text\"", "dword:00000001", "hex:..."), empty when the key or the value is missing. Key names are
// compared without regard to case, as Windows does. The files are current only after a restart or
// server stop (WineSession::SimulateRestart).
std::string FindRegistryData(const std::string& reg_file, const std::string& key, const std::string& name);
// Whether the registry file holds the key itself (not only keys below it).
bool HasRegistryKey(const std::string& reg_file, const std::string& key);

// Files in the user's temporary folder whose names start with "TLV", as the installer's own do.
std::vector<std::string> TemporaryLeftovers(const WineSession& session);

}  // namespace tlv_e2e
