#include "uninstall/start_uninstall.h"

#include <windows.h>

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/exit_codes.h"
#include "base/file_io.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/text.h"
#include "log/install_log.h"
#include "log/log_lines.h"
#include "log/log_path.h"
#include "package/package_state.h"
#include "system/message_box.h"
#include "system/program_launch.h"
#include "system/worker_control.h"
#include "uninstall/uninstall_state.h"
#include "uninstall/uninstall_worker.h"

// A rollback runs while the wizard may still show the product's names, and its log holds the same
// names: keep the text in place then rather than free it under the wizard.
static void KeepLogName(char*& field, const char* name) {
  if (field && TextEquals(field, name)) return;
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

// The whole file with a zero byte after it, into the setup state; false when it cannot be read.
static bool ReadLogText(const char* path) {
  g_uninstall.log_text = ReadWholeFile(path, kLargestInstallLog);
  return g_uninstall.log_text != nullptr;
}

static void ForgetLogText() {
  FreeMemory(g_uninstall.log_text);
  g_uninstall.log_text = nullptr;
  g_uninstall.log_body = nullptr;
}

// A program file cannot delete itself while it runs: a copy in the temporary folder does the work and
// gets the log by its path. Silent, the copy is told so and waited for, so that whoever started the
// uninstall learns its outcome; it is told this uninstaller's path too, which it leaves to its script:
// the file cannot go while this process waits. The copy's path is quoted too: a temporary folder with
// blanks in its path must not let a program named like its first part start instead.
static void StartTemporaryCopy(const char* log_path, bool silent) {
  char* copy = MakeTempFilePath();
  // "log" or "log" /S "uninstaller"
  char* arguments = ConcatenateTexts("\"", log_path, silent ? "\" /S \"" : nullptr,
                                     silent ? g_process.module_path : nullptr, "\"");
  if (copy && arguments && CopyFileA(g_process.module_path, copy, FALSE) &&
      StartProgram(copy, arguments, g_process.temp_folder, silent, SW_SHOWNORMAL, 0, &g_process.exit_code)) {
    if (!silent) g_process.exit_code = kExitSuccess;
  } else if (copy) {
    DeleteFileA(copy);
  }
  FreeMemory(arguments);
  FreeMemory(copy);
}

static void RollBack() {
  const char* path = g_log.rollback_log_path;
  if (!path || !ReadLogText(path) || !ReadLogHeader(g_uninstall.log_text)) return;
  // Deleted before anything is undone, so that the same installation is never rolled back twice.
  DeleteFileA(path);
  if (UndoInstallLog(nullptr, true)) SetEvent(g_worker.uninstall_done_event);
}

bool StartUninstall(bool rollback) {
  if (rollback) {
    RollBack();
    ForgetLogText();
    return false;
  }
  g_process.exit_code = kExitSetupDamaged;  // until the log has been read
  char* log_path = GetLogPath();
  // The log path came from the command line: this is the temporary copy.
  const char* first = g_process.arg_count >= 2 ? g_process.args[1] : "";
  bool copy = log_path && TextEquals(log_path, first);
  // "S..." as the first argument, or a silent switch; the copy is told by "/S" alone, since its first
  // argument is the log path.
  bool silent = g_process.silent_switch || (!copy && *first == 'S');
  g_process.unattended |= silent;
  bool read = log_path && ReadLogText(log_path) && ReadLogHeader(g_uninstall.log_text);
  if (read) {
    g_uninstall.caption = ConcatenateTexts(g_package.short_product_name, " Uninstall");
    if (copy) {
      g_process.exit_code = kExitCancelled;  // until the log has been undone
      if (silent && g_process.arg_count > 3) g_uninstall.waiting_uninstaller = g_process.args[3];
    } else if (silent || ShowMessage(nullptr, g_uninstall.caption,
                                     "Are you sure you want to completely remove %s?",
                                     g_package.full_product_name, kBoxYesNo | kIconQuestion) == IDYES) {
      StartTemporaryCopy(log_path, silent);
    } else {
      g_process.exit_code = kExitCancelled;
    }
  }
  FreeMemory(log_path);
  return read && copy;
}

// Adds the script lines that delete the file as soon as no program holds it any more.
static void AddDeletion(char* text, const char* path) {
  lstrcatA(text, "del \"");
  lstrcatA(text, path);
  lstrcatA(text, "\"\r\nif exist \"");
  lstrcatA(text, path);
  lstrcatA(text, "\" goto try\r\n");
}

void WriteSelfDeleteScript() {
  const char* program = g_process.module_path;
  const char* waiting = g_uninstall.script_deletes_waiting ? g_uninstall.waiting_uninstaller : nullptr;
  char* script = ConcatenateTexts(g_process.temp_folder, "\\delself.bat");
  // Room for each path three times over and the words around them.
  int room = 3 * (TextLength(program) + TextLength(waiting) + TextLength(script)) + 80;
  char* text = script ? (char*)AllocateZeroed((size_t)room) : nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (text) {
    lstrcatA(text, "@echo off\r\n:try\r\n");
    AddDeletion(text, program);
    // Silent, the uninstaller that waited for this copy goes too when the log listed it, and then its
    // folder, when the log asked for it and nothing else is left in it.
    if (waiting) {
      AddDeletion(text, waiting);
      char* folder = ParentFolder(waiting);
      if (g_uninstall.leftover_folders.FindNoCase(folder) >= 0) {
        lstrcatA(text, "rd \"");
        lstrcatA(text, folder);
        lstrcatA(text, "\"\r\n");
      }
      FreeMemory(folder);
    }
    lstrcatA(text, "del \"");
    lstrcatA(text, script);
    lstrcatA(text, "\"");
    // A batch file expands %name% even between quotes: a path with a percent sign could name another
    // file there. Such a copy stays in the temporary folder instead.
    if (!FindChar(text, '%', -1, true)) {
      file = CreateFileA(script, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_FLAG_WRITE_THROUGH | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }
  }
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, text, (DWORD)TextLength(text), &written, nullptr);
    CloseHandle(file);
    SetFileAttributesA(script, FILE_ATTRIBUTE_NORMAL);
    StartProgram(script, nullptr, nullptr, 0, SW_HIDE, DETACHED_PROCESS, nullptr);
  }
  FreeMemory(text);
  FreeMemory(script);
}
