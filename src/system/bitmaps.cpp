#include "system/bitmaps.h"

#include <windows.h>

const uint32_t kFileHeaderSize = 14;
const uint32_t kInfoHeaderSize = 40;
const uint32_t kMostTableEntries = 0x10000;  // far beyond any real table; keeps the sizes below 4 GiB

// Colour table bytes: biClrUsed entries (all 2^bits when 0) up to 8 bits per pixel, above that
// biClrUsed entries and the three masks of a bit-field bitmap.
static uint32_t MeasureColourTable(const BITMAPINFOHEADER* header) {
  uint32_t entries = header->biClrUsed;
  if (header->biBitCount <= 8) {
    if (!entries) entries = 1u << header->biBitCount;
  } else if (header->biCompression == BI_BITFIELDS) {
    entries += 3;
  }
  return entries > kMostTableEntries ? 0xFFFFFFFF : entries * 4;
}

void* CreateBitmapFromBmp(const uint8_t* bmp, uint32_t size, const void** info_header) {
  *info_header = nullptr;
  if (size < kFileHeaderSize + kInfoHeaderSize || bmp[0] != 'B' || bmp[1] != 'M') return nullptr;
  const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)(bmp + kFileHeaderSize);
  uint32_t room = size - kFileHeaderSize;
  uint32_t table = MeasureColourTable(header);
  // The system reads the whole header and table: both must lie inside the BMP's bytes.
  if (header->biSize < kInfoHeaderSize || header->biSize > room || table > room - header->biSize) {
    return nullptr;
  }
  *info_header = header;
  void* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, (const BITMAPINFO*)header, DIB_RGB_COLORS, &bits, nullptr, 0);
  DIBSECTION section;
  if (!bitmap || !GetObjectA(bitmap, sizeof(section), &section)) return bitmap;
  uint32_t pixels = kInfoHeaderSize + table;
  uint32_t available = room > pixels ? room - pixels : 0;
  uint32_t capacity = (uint32_t)section.dsBm.bmWidthBytes * (uint32_t)section.dsBm.bmHeight;
  memcpy(bits, bmp + kFileHeaderSize + pixels, available < capacity ? available : capacity);
  return bitmap;
}

void DeleteBitmap(void* bitmap) {
  if (bitmap) DeleteObject(bitmap);
}
