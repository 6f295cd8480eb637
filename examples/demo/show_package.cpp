// Shows what the stub reads from a setup program, through the stub's own reader built for the host:
// the installer fields, the package header, every settings record, and any message the stub would show.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "host_ports.h"
#include "package/package_format.h"
#include "package/package_reader.h"
#include "startup/setup_state.h"

// Maps a record type to its display name; the array's index equals the type, so 13 gives "program
// to run", and anything outside 1..19, the stream end -1 included, falls to "unknown" at index 0.
static const char* RecordName(int32_t type) {
  static const char* const names[] = {
      "unknown",          "variable",     "page switches", "licence text",     "readme text",
      "localized string", "language list", "gradient",     "palette colour",   "product",
      "shortcut",         "registry value", "INI entry",   "program to run",   "DLL call",
      "file association", "requirements", "background text", "background bitmap", "component"};
  return type >= 1 && type <= 19 ? names[type] : names[0];
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: show_package SETUP.exe\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), {});
  MemoryFile file{data.data(), data.size()};
  ResetSetupState();
  // The loader reads the program through g_setup.own_file, here pointed at the in-memory copy of
  // the file named on the command line.
  g_setup.own_file = &file;
  bool loaded = LoadSettingsBlock();
  // The recorded message boxes are printed before the load result is checked, so a failed load
  // still shows what the stub would have told the user.
  for (const RecordedBox& box : RecordedBoxes()) std::printf("message box [%s]: %s\n", box.caption.c_str(), box.text.c_str());
  if (!loaded) return 1;

  PackageFields fields = ReadPackageFields(data.data());
  std::printf("%s: %zu bytes, stub %u bytes, settings read size %u, checksum 0x%08X (verified)\n", argv[1],
              data.size(), fields.package_offset, fields.settings_read_size, fields.checksum);
  std::printf("package header: file table to offset %u, %u bytes to install\n",
              g_setup.package_header.settings_offset, g_setup.package_header.total_size);
  std::printf("settings: %u bytes, %d records\n", g_setup.settings_size, g_setup.settings_record_count);
  const uint8_t* record = g_setup.settings_buffer;
  // Each record is an i32 type, a u32 payload length and the payload, so a step skips 8 plus the
  // length: a record of 12 payload bytes moves the cursor 20 bytes on, until a lone type of
  // kRecordStreamEnd.
  while ((int32_t)ReadU32(record) != kRecordStreamEnd) {
    uint32_t length = ReadU32(record + 4);
    std::printf("  %-18s %5u bytes\n", RecordName((int32_t)ReadU32(record)), length);
    record += 8 + length;
  }
  return 0;
}
