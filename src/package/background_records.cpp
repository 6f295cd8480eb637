/*
 * Turns the background window's settings records into package state: gradient colours, which also
 * switch the window on, texts with folder macros replaced, and bitmaps held in a pointer array
 * until ReleaseBackgroundBitmaps.
 */
#include "package/background_records.h"

#include "base/memory.h"
#include "package/package_state.h"
#include "package/settings_records.h"
#include "system/bitmaps.h"

void LoadBackgroundGradient(const RecordFields& fields) {
  g_package.gradient_start = SwapRedAndBlue((uint32_t)fields.value[0]);
  g_package.gradient_end = SwapRedAndBlue((uint32_t)fields.value[1]);
  g_package.background_window = 1;
}

void LoadBackgroundText(const RecordFields& fields) {
  AppendWithMacros(g_package.background_texts, FieldText(fields, 0));
}

// The item points into the settings buffer, which stays for the whole run.
void LoadBackgroundBitmap(const RecordFields& fields) {
  BackgroundBitmap* item = (BackgroundBitmap*)AllocateZeroed(sizeof(BackgroundBitmap));
  if (!item) return;
  // Field 1 is the BMP data, field 0 its length.
  item->bitmap = CreateBitmapFromBmp((const uint8_t*)fields.value[1], (uint32_t)fields.value[0],
                                     &item->info_header);
  item->placement = FieldText(fields, 2);
  // When the array cannot take the item, its bitmap and memory are freed here instead.
  if (AppendPointer(g_package.background_bitmaps, item)) return;
  DeleteBitmap(item->bitmap);
  FreeMemory(item);
}

void ReleaseBackgroundBitmaps() {
  PointerArray* bitmaps = g_package.background_bitmaps;
  for (int i = 0; bitmaps && i < bitmaps->count; ++i) {
    BackgroundBitmap* item = (BackgroundBitmap*)bitmaps->items[i];
    DeleteBitmap(item->bitmap);
    FreeMemory(item);
  }
  // Cleared afterwards, so a second release finds no array.
  DestroyPointerArray(bitmaps);
  g_package.background_bitmaps = nullptr;
}
