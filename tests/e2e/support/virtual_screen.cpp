/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe, and stops it
 * again on destruction. Screenshots and picture loading go through ImageMagick's import and
 * convert, run as host commands. StartScreenIfAvailable checks Unavailable first, so a missing
 * tool gives a reason instead of an exception. Captured pictures are turned into binary PPM and
 * read into ScreenImage, whose Pixel packs one pixel as 0xRRGGBB.
 */
#include "virtual_screen.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "host_process.h"

namespace tlv_e2e {
namespace {

const int kStartTimeoutMs = 20000;

// Exit status 0 from the shell's command -v means the tool was found; a failed start or a kill
// within ten seconds counts as not found.
bool IsOnPath(const std::string& tool) {
  HostCommand which;
  which.arguments = {"sh", "-c", "command -v " + tool};
  which.environment = ReplaceEnvironment({});
  HostCommandResult result = RunHostCommand(which, std::chrono::milliseconds(10000));
  return result.started && !result.killed && result.exit_status == 0;
}

}  // namespace

std::uint32_t ScreenImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Each pixel takes three bytes and rows run top down, so in a 4-pixel-wide image the pixel (2,
  // 1) starts at byte (1 * 4 + 2) * 3 = 18.
  size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return (static_cast<std::uint32_t>(rgb[at]) << 16) | (rgb[at + 1] << 8) | rgb[at + 2];
}

// Binary PPM ("P6 width height 255" and the pixels) is simple enough to read here.
bool LoadScreenImage(const std::string& path, ScreenImage* image) {
  const std::string ppm = path + ".ppm";
  HostCommand convert;
  convert.arguments = {"convert", path, "-depth", "8", "ppm:" + ppm};
  convert.environment = ReplaceEnvironment({});
  HostCommandResult result = RunHostCommand(convert, std::chrono::milliseconds(30000));
  if (!result.started || result.killed || result.exit_status != 0) return false;
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int maximum = 0;
  in >> magic >> image->width >> image->height >> maximum;
  // Skips the single whitespace byte that ends the header, so the read below starts at the first
  // pixel byte.
  in.get();
  if (magic != "P6" || maximum != 255 || image->width <= 0 || image->height <= 0) return false;
  image->rgb.assign(static_cast<size_t>(image->width) * image->height * 3, 0);
  in.read(reinterpret_cast<char*>(image->rgb.data()), static_cast<std::streamsize>(image->rgb.size()));
  // A short file leaves gcount below width * height * 3 bytes, and the load then fails.
  bool complete = static_cast<size_t>(in.gcount()) == image->rgb.size();
  std::remove(ppm.c_str());
  return complete;
}

std::string VirtualScreen::Unavailable() {
  // Reports only the first missing tool, checked in this order.
  for (const char* tool : {"Xvfb", "import", "convert"}) {
    if (!IsOnPath(tool)) return std::string(tool) + " is not installed (scripts/install-deps.sh installs it)";
  }
  return std::string();
}

// Xvfb picks a free display and writes its number to the descriptor given with -displayfd.
VirtualScreen::VirtualScreen(int width, int height) : width_(width), height_(height) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::string descriptor = std::to_string(channel[1]);
  server_ = fork();
  if (server_ == 0) {
    // A new session detaches Xvfb from the test's terminal and process group.
    setsid();
    close(channel[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", descriptor.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    // Reached only when exec fails.
    _exit(127);
  }
  // The parent closes its write end at once, before the fork result is checked, so it is closed on
  // failure too; once Xvfb exits, the read below then sees end of file instead of waiting.
  close(channel[1]);
  if (server_ < 0) {
    close(channel[0]);
    throw std::runtime_error("cannot start Xvfb");
  }
  std::string number;
  pollfd wait_for = {channel[0], POLLIN, 0};
  char c = 0;
  while (poll(&wait_for, 1, kStartTimeoutMs) > 0 && read(channel[0], &c, 1) == 1 && c != '\n') number += c;
  close(channel[0]);
  // No number means Xvfb died or stayed silent; it is stopped and reaped before the throw.
  if (number.empty()) {
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
}

VirtualScreen::~VirtualScreen() {
  // A failed fork leaves server_ negative, and then there is nothing to stop.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

bool VirtualScreen::Capture(const std::string& png_path) const {
  HostCommand import;
  import.arguments = {"import", "-display", display_, "-window", "root", png_path};
  import.environment = ReplaceEnvironment({});
  HostCommandResult result = RunHostCommand(import, std::chrono::milliseconds(30000));
  return result.started && !result.killed && result.exit_status == 0;
}

std::unique_ptr<VirtualScreen> StartScreenIfAvailable(int width, int height, std::string* why_not) {
  *why_not = VirtualScreen::Unavailable();
  if (!why_not->empty()) return nullptr;
  return std::make_unique<VirtualScreen>(width, height);
}

}  // namespace tlv_e2e
