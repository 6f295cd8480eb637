// Answers message boxes from another thread while the code under test waits in them, keeping each
// box's text, so that questions can be tested without a person at the screen.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

class BoxAnswerer {
 public:
  // Presses `button` (IDOK, IDYES, IDNO, ...) in every box whose caption is `caption`.
  explicit BoxAnswerer(std::string caption, int button = IDOK)
      : caption_(std::move(caption)), button_(button), thread_([this] { Watch(); }) {}
  ~BoxAnswerer() { Stop(); }
  // Every box text seen so far, each followed by ";". Stops watching.
  std::string Text() {
    Stop();
    return text_;
  }

 private:
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  void Watch() {
    while (!stop_) {
      HWND box = FindWindowA("#32770", caption_.c_str());
      if (box) {
        char text[1024] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof(text));
        text_ += text;
        text_ += ";";
        PostMessageA(box, WM_COMMAND, button_, 0);
        while (IsWindow(box)) Sleep(10);
      }
      Sleep(10);
    }
  }
  std::string caption_;
  int button_;
  std::atomic<bool> stop_{false};
  std::string text_;
  std::thread thread_;
};
