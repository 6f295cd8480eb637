/*
 * Gives drawing code a 32-bit memory bitmap selected into its own device context, then reads the
 * painted pixels straight from the bitmap's bits. GdiFlush before each read makes queued drawing
 * land in those bits first.
 */
#include "canvas.h"

#include <algorithm>

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows top-down, so pixel (x, y) sits at bits_[y * width_ + x].
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC screen = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = (const DWORD*)bits;
  // The old bitmap is kept so the destructor can select it back before deleting this one.
  old_bitmap_ = SelectObject(dc_, bitmap_);
  HBRUSH brush = CreateSolidBrush(fill);
  RECT all = {0, 0, width, height};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  SelectObject(dc_, old_bitmap_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
}

COLORREF Canvas::Pixel(int x, int y) const {
  GdiFlush();
  DWORD pixel = bits_[y * width_ + x];
  return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

RECT Canvas::Ink(int channel, const RECT& region) const {
  GdiFlush();
  // Starts inverted so the first inked pixel sets every edge. Channel 0 shifts by 16 to red and
  // channel 2 by 0 to blue. A single inked pixel at (3, 5) gives {3, 5, 4, 6}.
  RECT ink = {region.right, region.bottom, region.left, region.top};
  for (int y = std::max(0, (int)region.top); y < std::min(height_, (int)region.bottom); ++y) {
    for (int x = std::max(0, (int)region.left); x < std::min(width_, (int)region.right); ++x) {
      if (((bits_[y * width_ + x] >> (16 - 8 * channel)) & 0xFF) <= 0x80) continue;
      ink.left = std::min(ink.left, (LONG)x);
      ink.top = std::min(ink.top, (LONG)y);
      ink.right = std::max(ink.right, (LONG)x + 1);
      ink.bottom = std::max(ink.bottom, (LONG)y + 1);
    }
  }
  // With no pixel above 0x80, left stays at or past right, and the result becomes the all-zero
  // rectangle.
  if (ink.left >= ink.right) ink = {};
  return ink;
}
