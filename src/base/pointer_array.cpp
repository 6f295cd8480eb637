/*
 * Implements the pointer array: a count, a capacity rounded up to whole growth steps, and a
 * zero-filled block of items. Growing allocates a new block, copies the live items and frees the
 * old one. Deleting nulls the slot it vacates, so slots past the count are always null, which
 * SetPointer relies on.
 */
#include "base/pointer_array.h"

#include <string.h>

#include "base/memory.h"

PointerArray* CreatePointerArray(int growth) {
  PointerArray* array = (PointerArray*)AllocateZeroed(sizeof(PointerArray));
  if (!array) return nullptr;
  // A growth of zero or less becomes 1, so the rounding in ReserveItems never divides by zero.
  array->growth = growth > 0 ? growth : 1;
  return array;
}

void DestroyPointerArray(PointerArray* array) {
  if (!array) return;
  FreeMemory(array->items);
  FreeMemory(array);
}

// Makes room for at least `needed` items, in whole growth steps.
static bool ReserveItems(PointerArray* array, int needed) {
  if (needed <= array->capacity) return true;
  if (needed < 0 || needed > 0x1FFFFFFF) return false;
  // Rounds up to a multiple of growth: with growth 8, needed 9 gives 16 - 16 % 8 = 16, and needed
  // 8 gives 15 - 7 = 8.
  int capacity = needed + array->growth - 1;
  capacity -= capacity % array->growth;
  void** items = (void**)AllocateZeroed((size_t)capacity * sizeof(void*));
  if (!items) return false;
  if (array->count) memcpy(items, array->items, (size_t)array->count * sizeof(void*));
  FreeMemory(array->items);
  array->items = items;
  array->capacity = capacity;
  return true;
}

int InsertPointer(PointerArray* array, int index, void* item) {
  if (!array || index < 0) return -1;
  if (!ReserveItems(array, array->count + 1)) return -1;
  // Room is reserved before the index is clamped, so on failure nothing has moved; an index past
  // the end appends.
  if (index > array->count) index = array->count;
  memmove(array->items + index + 1, array->items + index,
          (size_t)(array->count - index) * sizeof(void*));
  array->items[index] = item;
  ++array->count;
  return index;
}

bool SetPointer(PointerArray* array, int index, void* item) {
  if (!array || index < 0) return false;
  if (index >= array->count) {
    if (!ReserveItems(array, index + 1)) return false;
    array->count = index + 1;  // the new slots are already null
  }
  array->items[index] = item;
  return true;
}

void* GetPointer(const PointerArray* array, int index) {
  if (!array || index < 0 || index >= array->count) return nullptr;
  return array->items[index];
}

void* DeletePointer(PointerArray* array, int index) {
  if (!array || index < 0 || index >= array->count) return nullptr;
  void* item = array->items[index];
  --array->count;
  memmove(array->items + index, array->items + index + 1,
          (size_t)(array->count - index) * sizeof(void*));
  // Keeps the slot just beyond the count null, as SetPointer expects when it grows into it again.
  array->items[array->count] = nullptr;
  return item;
}

void DeleteAllPointers(PointerArray* array) {
  if (!array) return;
  FreeMemory(array->items);
  array->items = nullptr;
  array->count = 0;
  array->capacity = 0;
}
