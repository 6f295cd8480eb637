// Bitmaps made from BMP files that the package carries.
#pragma once

#include <stdint.h>

// A DIB section from the BMP file's info header, colour table and pixels; the file header's pixel
// offset is not used. Null when the bytes are not a BMP file (no "BM", or a header or colour table
// that does not fit in `size`). *info_header receives the info header inside bmp, or null.
void* CreateBitmapFromBmp(const uint8_t* bmp, uint32_t size, const void** info_header);

void DeleteBitmap(void* bitmap);
