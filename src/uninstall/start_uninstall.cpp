#include "uninstall/start_uninstall.h"

#include <windows.h>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/text.h"
#include "log/install_log.h"
#include "log/log_lines.h"
#include "log/log_path.h"
#include "package/package_state.h"
#include "system/worker_control.h"
#include "uninstall/uninstall_state.h"
#include "uninstall/uninstall_worker.h"

// A rollback runs while the wizard may still show the product's names, and its log holds the same
// names: keep the text in place then rather than free it under the wizard.
static void KeepLogName(char*& field, const char* name) {
  if (TextEquals(field, name)) return;
  FreeMemory(field);
  field = DuplicateText(name, 0);
}

// The log stores each value as the setup state holds it, so nothing is converted here.
static void ApplyLookLine(const char* look) {
  SplitColumns(look, false);
  g_package.dialog_set = *GetColumn(0) == '0' ? 0 : 20;
  g_package.palette_extra_colour = (uint32_t)GetColumnNumber(1);
  g_package.header_colour = (uint32_t)GetColumnNumber(2);
  g_package.page_body_colour = (uint32_t)GetColumnNumber(3);
  g_package.frame_colour = (uint32_t)GetColumnNumber(4);
  lstrcpynA(g_package.title_font_face, GetColumn(5), sizeof(g_package.title_font_face));
  g_package.title_font_colour = (uint32_t)GetColumnNumber(6);
  lstrcpynA(g_package.body_font_face, GetColumn(7), sizeof(g_package.body_font_face));
  g_package.body_font_colour = (uint32_t)GetColumnNumber(8);
}

// Cuts the four header lines and takes what they say; false when the text is no install log.
static bool ReadLogHeader(char* text) {
  char* cursor = text;
  char* banner = CutLogLine(&cursor);
  if (!banner || !TextEquals(banner, kLogBanner)) return false;
  char* full_name = CutLogLine(&cursor);
  char* short_name = CutLogLine(&cursor);
  char* look = CutLogLine(&cursor);
  if (!look) return false;
  KeepLogName(g_package.full_product_name, full_name);
  KeepLogName(g_package.short_product_name, short_name);
  ApplyLookLine(look);
  g_uninstall.log_body = cursor;
  return true;
}

// The whole file with a zero byte after it, into the setup state; false when it cannot be read (what
// was allocated is kept there for ForgetLogText).
static bool ReadLogText(const char* path) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_WRITE_THROUGH | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD size = GetFileSize(file, nullptr);
  char* text = size == INVALID_FILE_SIZE ? nullptr : (char*)AllocateZeroed((size_t)size + 1);
  DWORD read = 0;
  bool done = text && ReadFile(file, text, size, &read, nullptr) && read == size;
  CloseHandle(file);
  g_uninstall.log_text = text;
  return done;
}

static void ForgetLogText() {
  FreeMemory(g_uninstall.log_text);
  g_uninstall.log_text = nullptr;
  g_uninstall.log_body = nullptr;
}

void StartUninstall(bool rollback) {
  // The windowed uninstall (confirmation, temporary copy, uninstall page) comes with the wizard.
  if (!rollback) return;
  const char* path = g_log.rollback_log_path;
  if (!path || !ReadLogText(path) || !ReadLogHeader(g_uninstall.log_text)) {
    ForgetLogText();
    return;
  }
  // Deleted before anything is undone, so that the same installation is never rolled back twice.
  DeleteFileA(path);
  if (UndoInstallLog(nullptr)) SetEvent(g_worker.uninstall_done_event);
  ForgetLogText();
}
