// Reads a shortcut (.lnk) file as the shell writes it, so that end-to-end tests can check what a link
// points at without running Windows code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tlv_e2e {

struct ShellLinkFields {
  std::string target;  // the local path the link points at, empty when the link stores none
  std::string arguments;
  std::string working_folder;
  std::string icon_file;
  int icon_index = 0;
  std::uint32_t show_command = 0;
  std::uint16_t hot_key = 0;
};

// Nothing when the file is missing or is not a shell link.
std::optional<ShellLinkFields> ReadShellLink(const std::string& host_path);

}  // namespace tlv_e2e
