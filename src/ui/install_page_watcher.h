// The installing page as the watcher of the install worker: the worker's phase, item and progress go
// into the page's controls, and the end of the run reaches the wizard frame as a posted message.
#pragma once

#include <stdint.h>

#include "system/worker_watcher.h"

// The frame's message for a failed (and undone) installation; success arrives as the Next command.
const uint32_t kInstallFailedMessage = 0x0400 + 12;  // WM_USER + 12
const uint32_t kNextCommand = 1011;

class InstallPageWatcher : public WorkerWatcher {
 public:
  // page: the installing page, a child of the frame; its questions are owned by it.
  explicit InstallPageWatcher(void* page);

  void ShowPhase(const char* text) override;
  void ShowItem(const char* text) override;
  void ShowProgress(uint32_t percent) override;
  void RunEnded(bool succeeded) override;

 private:
  void* page_;
  void* phase_;
  void* item_;
  void* progress_;
};
