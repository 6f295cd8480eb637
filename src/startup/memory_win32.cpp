/*
 * Allocates zero-filled blocks from the run's private heap and frees them there. Both do nothing
 * before the heap exists.
 */
#include "package/memory.h"
#include "startup/setup_state.h"

#include <windows.h>

void* AllocateZeroed(size_t size) {
  if (!g_setup.heap) return nullptr;
  return HeapAlloc(g_setup.heap, HEAP_ZERO_MEMORY, size);
}

void FreeMemory(void* block) {
  if (!block || !g_setup.heap) return;
  // A block the heap does not validate is left alone.
  if (!HeapValidate(g_setup.heap, 0, block)) return;
  HeapFree(g_setup.heap, 0, block);
}
