// A memory picture that drawing code paints into, read back pixel by pixel: Wine's null graphics
// driver keeps no pixels of windows on the screen, but memory pictures it draws like any other.
#pragma once
#include <windows.h>

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF Pixel(int x, int y) const;
  // The smallest rectangle around the pixels inside `region` whose channel (0 red, 1 green, 2 blue) is
  // above half; empty when there are none.
  RECT Ink(int channel, const RECT& region) const;
  RECT Ink(int channel) const { return Ink(channel, {0, 0, width_, height_}); }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  const DWORD* bits_ = nullptr;  // top-down rows of 0x00RRGGBB
};
