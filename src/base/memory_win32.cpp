/*
 * Allocates and frees on the heap held in g_process.heap; without that heap, allocation gives null
 * and freeing does nothing.
 */
#include "base/memory.h"
#include "base/process_state.h"

#include <windows.h>

void* AllocateZeroed(size_t size) {
  if (!g_process.heap) return nullptr;
  return HeapAlloc(g_process.heap, HEAP_ZERO_MEMORY, size);
}

void FreeMemory(void* block) {
  if (!block || !g_process.heap) return;
  if (!HeapValidate(g_process.heap, 0, block)) return;
  HeapFree(g_process.heap, 0, block);
}
