/*
 * Passes the install worker's reports into the installing page. The constructor looks up the
 * phase, item and progress controls once, and each Show method skips a control the page lacks. The
 * end of the run is posted to the page's parent frame: the Next command on success,
 * kInstallFailedMessage on failure.
 */
#include "ui/install_page_watcher.h"

#include <windows.h>
#include <commctrl.h>

#include "ui/status_text.h"

// Same values as kStatusLine, kCurrentItem and kProgress in ui/dialog_ids.h.
const int kPhaseControl = 1004;
const int kItemControl = 1005;
const int kProgressControl = 1023;

InstallPageWatcher::InstallPageWatcher(void* page)
    : page_(page),
      phase_(GetDlgItem((HWND)page, kPhaseControl)),
      item_(GetDlgItem((HWND)page, kItemControl)),
      progress_(GetDlgItem((HWND)page, kProgressControl)) {
  question_owner = page;
}

void InstallPageWatcher::ShowPhase(const char* text) {
  if (phase_) ShowStatusText(page_, phase_, text);
}

void InstallPageWatcher::ShowItem(const char* text) {
  if (item_) ShowStatusText(page_, item_, text);
}

void InstallPageWatcher::ShowProgress(uint32_t percent) {
  if (progress_) SendMessageA((HWND)progress_, PBM_SETPOS, percent, 0);
}

// Posted, never sent: the frame may be waiting for this very thread to end.
void InstallPageWatcher::RunEnded(bool succeeded) {
  // The page is a child of the frame; with no parent, the end of the run is dropped.
  HWND frame = GetParent((HWND)page_);
  if (!frame) return;
  if (succeeded) {
    PostMessageA(frame, WM_COMMAND, kNextCommand, 0);
  } else {
    PostMessageA(frame, kInstallFailedMessage, 0, 0);
  }
}
