// Every string and buffer of the program lives on one private heap.
#pragma once
#include <stddef.h>

// A zero-filled block, or null when the heap is exhausted (or the size overflows).
void* AllocateZeroed(size_t size);

// Frees a block of the private heap; null and foreign pointers are ignored.
void FreeMemory(void* block);
