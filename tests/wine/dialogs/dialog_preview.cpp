// Shows dialogs made from the packed templates, the way the wizard will put them together, so that a
// screenshot can be taken (scripts/dialog-preview.sh).
//
//   dialog_preview FRAME/PAGE@X,Y ...   a frame with a page as its child at the frame's origin
//   dialog_preview ID@X,Y ...           a dialog on its own
//
// Prints "ready" once every window has painted, and ends after a minute at the latest.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>

#include "base/process_state.h"
#include "system/library_loader.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"

namespace {

void AddItems(HWND dialog, int id, UINT message) {
  const char* items[] = {"Accessories", "Deutsch", "English", "Tolvane Demo"};
  for (const char* item : items) SendDlgItemMessageA(dialog, id, message, 0, (LPARAM)item);
}

// Contents of the kind the wizard puts in, so that each layout is seen filled.
void FillSampleContents(HWND dialog, unsigned id) {
  const char* path = "C:\\Program Files\\Tolvane Demo";
  switch (id >= kLanguageTemplate + kCompactSet && id <= kWizardFrame + kCompactSet ? id - kCompactSet : id) {
    case kLanguageTemplate:
      AddItems(dialog, kLanguageCombo, CB_ADDSTRING);
      SendDlgItemMessageA(dialog, kLanguageCombo, CB_SETCURSEL, 2, 0);
      break;
    case kLicenceTemplate:
    case kReadmeTemplate:
      SetDlgItemTextA(dialog, kDocumentView, "1. Scope\r\nThe package's own text stands here.");
      break;
    case kDestinationTemplate:
      SetDlgItemTextA(dialog, kDestinationEdit, path);
      SetDlgItemTextA(dialog, kRequiredSize, "2140 Kb");
      SetDlgItemTextA(dialog, kAvailableSize, "512 Mb");
      break;
    case kShortcutsTemplate:
      SetDlgItemTextA(dialog, kGroupEdit, "Tolvane Demo");
      AddItems(dialog, kGroupList, LB_ADDSTRING);
      SetDlgItemTextA(dialog, kGroupCombo, "Tolvane Demo");
      break;
    case kInstallingTemplate:
      SetDlgItemTextA(dialog, kStatusLine, "Copying files...");
      SetDlgItemTextA(dialog, kCurrentItem, "C:\\Program Files\\Tolvane Demo\\bin\\demo.exe");
      SendDlgItemMessageA(dialog, kProgress, PBM_SETPOS, 40, 0);
      break;
    case kUninstallTemplate:
      SetDlgItemTextA(dialog, kUninstallStatus, "Removing files...");
      SetDlgItemTextA(dialog, kUninstallItem, path);
      SendDlgItemMessageA(dialog, kProgress, PBM_SETPOS, 70, 0);
      break;
    case kQuestionDialog:
      SetDlgItemTextA(dialog, kQuestionText,
                      "The shared file below is no longer used by any program. Remove it?\n\n"
                      "File name: tlvdemo.dll\nLocated in: C:\\Windows\\System32");
      SendDlgItemMessageA(dialog, kQuestionIcon, STM_SETICON, (WPARAM)LoadIconA(nullptr, IDI_QUESTION), 0);
      break;
  }
}

INT_PTR CALLBACK PreviewProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    FillSampleContents(dialog, (unsigned)lparam);
    return TRUE;
  }
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return TRUE;
  }
  return FALSE;
}

bool ShowOne(const char* argument) {
  unsigned frame_id = 0, page_id = 0;
  int x = 0, y = 0;
  HWND window = nullptr;
  if (std::sscanf(argument, "%u/%u@%d,%d", &frame_id, &page_id, &x, &y) == 4) {
    window = CreatePackedDialog(frame_id, nullptr, PreviewProcedure, frame_id);
    if (window && !CreatePackedDialog(page_id, window, PreviewProcedure, page_id)) {
      std::fprintf(stderr, "dialog_preview: page %u could not be made\n", page_id);
      return false;
    }
  } else if (std::sscanf(argument, "%u@%d,%d", &frame_id, &x, &y) == 3) {
    window = CreatePackedDialog(frame_id, nullptr, PreviewProcedure, frame_id);
  } else {
    std::fprintf(stderr, "dialog_preview: '%s' is neither FRAME/PAGE@X,Y nor ID@X,Y\n", argument);
    return false;
  }
  if (!window) {
    std::fprintf(stderr, "dialog_preview: dialog %u could not be made\n", frame_id);
    return false;
  }
  SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  UpdateWindow(window);
  // The branding sits across the footer line, half over the page; the wizard paints it again after
  // the page, as done here.
  RedrawWindow(GetDlgItem(window, kBrandingText), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  g_process.heap = HeapCreate(0, 0, 0);
  g_process.module = GetModuleHandleA(nullptr);
  if (!InitializeCommonControls() || !LoadSystemLibrary("RichEd32.Dll")) {
    std::fprintf(stderr, "dialog_preview: the common controls or the rich edit control are missing\n");
    return 1;
  }
  for (int i = 1; i < argc; ++i) {
    if (!ShowOne(argv[i])) return 1;
  }
  // A timer message comes only when no paint is pending, and 5 s leave the X server time to draw.
  UINT_PTR ready_timer = SetTimer(nullptr, 0, 5000, nullptr);
  UINT_PTR end_timer = SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == ready_timer) {
      KillTimer(nullptr, ready_timer);
      std::printf("ready\n");
      std::fflush(stdout);
      continue;
    }
    if (message.message == WM_TIMER && message.wParam == end_timer) break;
    if (!IsDialogMessageA(GetActiveWindow(), &message)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return 0;
}
