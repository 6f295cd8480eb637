// An X screen in memory (Xvfb) for tests that look at pixels, and screenshots of it (ImageMagick's
// import). A WineSession draws on it after UseDisplay(screen.display()).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tlv_e2e {

struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows top down, three bytes a pixel
  // 0xRRGGBB; 0 outside the picture.
  std::uint32_t Pixel(int x, int y) const;
};

// Reads a picture file through ImageMagick's convert. Returns false when it cannot.
bool LoadScreenImage(const std::string& path, ScreenImage* image);

class VirtualScreen {
 public:
  // Why no virtual screen can be made here (a tool is missing), or empty when it can.
  static std::string Unavailable();

  // Starts Xvfb on a free display. Throws std::runtime_error when it does not come up.
  VirtualScreen(int width, int height);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  const std::string& display() const { return display_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Writes the whole screen to a PNG file. Returns false when import fails.
  bool Capture(const std::string& png_path) const;

 private:
  pid_t server_ = -1;
  std::string display_;
  int width_;
  int height_;
};

// A screen when Xvfb and ImageMagick are at hand; otherwise null, with the reason in `why_not`.
std::unique_ptr<VirtualScreen> StartScreenIfAvailable(int width, int height, std::string* why_not);

}  // namespace tlv_e2e
