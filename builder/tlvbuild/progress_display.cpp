/*
 * Draws a text progress bar on standard error. MakeTerminalProgress returns an empty report unless
 * it is enabled and standard error is a terminal. The callback it returns stays silent for the
 * first second, then redraws on every call. Draw rewrites the line after a carriage return and
 * sets g_drawn, which EndTerminalProgress uses to blank that line once.
 */
#include "progress_display.h"

#include <chrono>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tlvbuild {

namespace {

constexpr int kBarWidth = 30;
// Shared by every report made here, so any drawn bar is cleared by the next EndTerminalProgress.
bool g_drawn = false;

bool IsStandardErrorTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(fileno(stderr)) != 0;
#endif
}

void Draw(std::uint64_t done, std::uint64_t total) {
  // A total of 0 draws as full. Example: done 15 of 60 gives 0.25, so 7 '#' (7.5 cut down) and
  // 25%.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(fraction * kBarWidth);
  char bar[kBarWidth + 1];
  for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kBarWidth] = '\0';
  std::fprintf(stderr, "\r[%s] %3d%%  %.1f of %.1f MB", bar, static_cast<int>(fraction * 100),
               static_cast<double>(done) / 1e6, static_cast<double>(total) / 1e6);
  std::fflush(stderr);
  g_drawn = true;
}

}  // namespace

ProgressReport MakeTerminalProgress(bool enabled) {
  if (!enabled || !IsStandardErrorTerminal()) return {};
  const auto start = std::chrono::steady_clock::now();
  return [start](std::uint64_t done, std::uint64_t total) {
    if (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) return;
    Draw(done, total);
  };
}

void EndTerminalProgress() {
  if (!g_drawn) return;
  // Seventy spaces cover the drawn line, and the second carriage return leaves the cursor at its
  // start.
  std::fprintf(stderr, "\r%*s\r", kBarWidth + 40, "");
  std::fflush(stderr);
  g_drawn = false;
}

}  // namespace tlvbuild
