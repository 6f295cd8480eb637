#include "startup/packed_constants.h"

#include <string.h>
#include <windows.h>

#include "base/exit_codes.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "package/adler32.h"
#include "package/inflate_buffer.h"

// Filled in after linking by scripts/finish-stub.py, which finds the record by its mark. The record
// and the texts below live in the code's section (".ztab" is merged into it), which is never packed:
// they are read before the constants exist.
struct PackedConstants {
  char mark[8];
  uint32_t section_address;  // in memory: the program is never moved from its preferred base
  uint32_t unpacked_size;
  uint32_t packed_size;  // a zlib stream at the start of the section
  uint32_t adler32;      // of the unpacked bytes
};

// Volatile: the compiler must not fold the zeros it sees here into the code.
extern "C" __attribute__((section(".ztab"))) const volatile PackedConstants kPackedConstants = {
    {'T', 'L', 'V', 'P', 'A', 'C', 'K', '1'}, 0, 0, 0, 0};

__attribute__((section(".ztab"))) static const char kDamagedEarly[] = "The setup file is damaged!";
__attribute__((section(".ztab"))) static const char kCaptionEarly[] = "Tolvane";

static bool InflateConstants(uint8_t* section, uint32_t unpacked_size, uint32_t packed_size) {
  uint8_t* packed = (uint8_t*)AllocateZeroed(packed_size);
  if (!packed) return false;
  // The stream is read from a copy: its output overwrites the section where it lies.
  memcpy(packed, section, packed_size);
  int produced = InflateBuffer(packed, packed_size, section, unpacked_size, nullptr, 0, 0);
  FreeMemory(packed);
  return produced == (int)unpacked_size &&
         UpdateAdler32(1, section, unpacked_size) == kPackedConstants.adler32;
}

void UnpackConstants() {
  uint32_t packed_size = kPackedConstants.packed_size;
  if (!packed_size) return;
  uint32_t unpacked_size = kPackedConstants.unpacked_size;
  uint8_t* section = (uint8_t*)kPackedConstants.section_address;
  // The private heap of the whole run, made a step early for the copy and zlib's memory.
  g_process.heap = HeapCreate(0, 0, 0);
  if (!InflateConstants(section, unpacked_size, packed_size)) {
    MessageBoxA(nullptr, kDamagedEarly, kCaptionEarly, MB_ICONERROR);
    ExitProcess(kExitSetupDamaged);
  }
  DWORD old_protection = 0;
  VirtualProtect(section, unpacked_size, PAGE_READONLY, &old_protection);
}
