// Fuzzes the package reader: the input is a whole setup program, read through the same code the stub
// runs (headers, layout checks, inflating the settings, the record walk, the checksum).
#include <cstdint>
#include <cstdlib>

#include "base/process_state.h"
#include "host_ports.h"
#include "package/package_reader.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramState();
  RecordedBoxes().clear();
  MemoryFile file{data, size};
  g_process.own_file = &file;
  bool loaded = LoadSettingsBlock();
  // A package that loads handed the loader only records that lie inside the inflated buffer.
  if (loaded && g_package.settings_size == 0) abort();
  if (!loaded && RecordedBoxes().size() != 1) abort();  // every refusal says why, once
  ReleaseSettings();
  free(g_package.settings_buffer);
  return 0;
}
