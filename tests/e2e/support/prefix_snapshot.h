// What a prefix holds, to compare before and after a run: every file and folder of drive C and every
// key and value line of the registry.
#pragma once

#include <map>
#include <set>
#include <string>

#include "wine_session.h"

namespace tlv_e2e {

struct PrefixSnapshot {
  std::map<std::string, std::string> files;  // path below drive_c -> size and write time, or "<folder>"
  std::set<std::string> registry;            // key and value lines of both registry files
};

// Restarts the session's server first, so that the registry files are current. Paths (below drive_c,
// with "/") in `ignored` are left out.
PrefixSnapshot TakeSnapshot(WineSession& session, const std::set<std::string>& ignored = {});

// The lines that tell what was added, changed or removed; empty when nothing was.
std::string Difference(const std::map<std::string, std::string>& before,
                       const std::map<std::string, std::string>& after);
std::string Difference(const std::set<std::string>& before, const std::set<std::string>& after);

}  // namespace tlv_e2e
