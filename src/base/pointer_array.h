// A growable array of pointers: setting beyond the end grows it with null items, reading beyond the
// end gives null. The count is the first word of the array record, as callers may read it directly.
#pragma once

struct PointerArray {
  int count;
  int capacity;
  int growth;
  void** items;
};

PointerArray* CreatePointerArray(int growth);
void DestroyPointerArray(PointerArray* array);
int InsertPointer(PointerArray* array, int index, void* item);  // index or -1; index past the end appends
bool SetPointer(PointerArray* array, int index, void* item);    // grows with nulls
void* GetPointer(const PointerArray* array, int index);         // null out of range
void* DeletePointer(PointerArray* array, int index);            // the removed item
void DeleteAllPointers(PointerArray* array);
