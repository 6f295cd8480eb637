// Shows the full-screen background window with a sample package's texts, shadow and bitmaps, and the
// wizard frame over it, so that a screenshot can be taken (scripts/background-preview.sh).
//
//   background_preview [popup]   popup: the window without a caption bar
//
// Prints "ready" once the windows have painted, and ends after a minute at the latest.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/columns.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/process_state.h"
#include "package/background_records.h"
#include "package/package_state.h"
#include "package/settings_records.h"
#include "package/variables.h"
#include "system/bitmaps.h"
#include "system/library_loader.h"
#include "ui/background_window.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

namespace {

// An 8-bit BMP of a size x size badge, as a product logo might be: a diagonal ramp of colour-table
// entries with a disc of the last entry in the middle.
std::vector<uint8_t> BadgeBmp(int size) {
  int row = (size + 3) & ~3;
  std::vector<uint8_t> bmp(14 + 40 + 256 * 4 + row * size);
  bmp[0] = 'B';
  bmp[1] = 'M';
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = size;
  header.biHeight = size;
  header.biPlanes = 1;
  header.biBitCount = 8;
  std::memcpy(bmp.data() + 14, &header, sizeof(header));
  uint8_t* table = bmp.data() + 54;
  for (int i = 0; i < 255; ++i) {
    table[i * 4 + 0] = (uint8_t)(160 + i * 95 / 254);  // blue
    table[i * 4 + 1] = (uint8_t)(60 + i * 150 / 254);  // green
    table[i * 4 + 2] = (uint8_t)(10 + i * 60 / 254);   // red
  }
  table[255 * 4 + 0] = 0x40;
  table[255 * 4 + 1] = 0xD8;
  table[255 * 4 + 2] = 0xFF;
  uint8_t* pixels = table + 256 * 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      int dx = 2 * x - size, dy = 2 * y - size;
      bool disc = dx * dx + dy * dy < size * size / 3;
      pixels[y * row + x] = (uint8_t)(disc ? 255 : (x + y) * 254 / (2 * size - 2));
    }
  }
  return bmp;
}

std::vector<uint8_t> g_badge;

void AddBitmap(const char* placement) {
  BackgroundBitmap* item = (BackgroundBitmap*)AllocateZeroed(sizeof(BackgroundBitmap));
  item->bitmap = CreateBitmapFromBmp(g_badge.data(), (uint32_t)g_badge.size(), &item->info_header);
  item->placement = placement;
  AppendPointer(g_package.background_bitmaps, item);
}

void FillSamplePackage(bool captioned) {
  SetPackageDefaults();
  g_package.gradient_start = RGB(0x08, 0x20, 0x60);
  g_package.gradient_end = RGB(0x70, 0xA8, 0xE8);
  g_package.look_flags = captioned ? kBackgroundTitleBarFlag : 0;
  SetVariable("%ProductName%", "Tolvane Demo");
  SetVariable("%Margin%", "20");
  // The bottom lines share one stack, left and right alike: the copyright comes first, at the edge.
  const char* lines[] = {
      "\"%ProductName% 2.0\",,,40,30,Tahoma,36,,7,1,,0xFFFFFF,3,0x001030",
      "\"The small installer that cleans up after itself\",,,44,4,Tahoma,14,,4,,,0xD0E0FF",
      "\"(c) 2026 The Tolvane Demo makers\",right,bottom,20,12,Tahoma,9,,,,,0xFFFFFF,1,0x000000",
      "\"Please close other programs first.\",,bottom,40,4,Tahoma,10,,,,,0xE0E8FF",
      "\"Setup is preparing %ProductName% for this computer.\",,bottom,40,4,Tahoma,12,,,,,0xFFFFFF",
  };
  for (const char* line : lines) AppendToList(g_package.background_texts, line);
  g_badge = BadgeBmp(64);
  AddBitmap("right,top,40,30");
  AddBitmap("right,bottom,%Margin%,40");
}

INT_PTR CALLBACK PreviewProcedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

}  // namespace

int main(int argc, char** argv) {
  // As the program's manifest declares: the system does not scale the windows, and the fonts follow the
  // screen's resolution.
  typedef BOOL(WINAPI * SetAwareFunction)();
  SetAwareFunction set_aware =
      (SetAwareFunction)(void*)GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDPIAware");
  if (set_aware) set_aware();
  g_process.heap = HeapCreate(0, 0, 0);
  g_process.module = GetModuleHandleA(nullptr);
  CreateColumnList();
  InitializeCommonControls();
  FillSamplePackage(!(argc > 1 && std::strcmp(argv[1], "popup") == 0));
  CreateWizardGraphics();
  HWND background = CreateBackgroundWindow();
  if (!background) {
    std::fprintf(stderr, "background_preview: the window could not be made\n");
    return 1;
  }
  SetWindowTextA(background, "Tolvane Demo Setup");
  UpdateWindow(background);
  // The frame sits in the middle of the screen, owned by the background window, as the wizard puts it.
  HWND frame = CreatePackedDialog(kWizardFrame, background, PreviewProcedure, 0);
  if (frame && CreatePackedDialog(kWelcomeTemplate, frame, PreviewProcedure, 0)) {
    RECT box;
    GetWindowRect(frame, &box);
    SetWindowPos(frame, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  }
  UINT_PTR ready_timer = SetTimer(nullptr, 0, 5000, nullptr);
  UINT_PTR end_timer = SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.wParam == ready_timer) {
      KillTimer(nullptr, ready_timer);
      std::printf("ready %d dpi\n", g_wizard.graphics.dpi);
      std::fflush(stdout);
      continue;
    }
    if (message.message == WM_TIMER && message.wParam == end_timer) break;
    DispatchMessageA(&message);
  }
  DestroyWindow(background);
  ReleaseWizardGraphics();
  return 0;
}
