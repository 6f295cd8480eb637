// The program's memory helpers, for the expander that the dialog packer runs at build time.
#include <cstdlib>

#include "base/memory.h"

void* AllocateZeroed(size_t size) { return std::calloc(1, size ? size : 1); }

void FreeMemory(void* block) { std::free(block); }
