#include <string.h>
#include <windows.h>

#include "log/install_log.h"
#include "base/chars.h"
#include "base/file_io.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/process_state.h"
#include "base/text.h"
#include "log/log_path.h"

// Lines go to their file in blocks: one write per line cost a system call per installed file. The
// rollback log is read only after CloseRollbackLog, which writes the rest; a run that crashes rolls
// nothing back, so a block it had not written yet loses nothing.
struct LogBlock {
  HANDLE file;
  DWORD used;
  char text[4096];
};
static LogBlock g_block;

// False when the system did not take the whole block.
static bool WriteLogBlock() {
  DWORD written = 0;
  bool whole = !g_block.used || (WriteFile(g_block.file, g_block.text, g_block.used, &written, nullptr) &&
                                 written == g_block.used);
  g_block.used = 0;
  return whole;
}

// Write errors do not stop the installation; only the final log's writer looks at the result.
static bool WriteLogText(HANDLE file, const char* text) {
  if (!file) return false;
  DWORD length = (DWORD)TextLength(text);
  bool whole = true;
  if (file != g_block.file || g_block.used + length > sizeof(g_block.text)) whole = WriteLogBlock();
  g_block.file = file;
  if (length > sizeof(g_block.text)) {
    DWORD written = 0;
    return WriteFile(file, text, length, &written, nullptr) && written == length && whole;
  }
  memcpy(g_block.text + g_block.used, text, length);
  g_block.used += length;
  return whole;
}

void LogLine(void* rollback_log, char kind, const char* text, bool write,
             bool exclude_standard_folder) {
  const char* line = RecordLogLine(kind, text, exclude_standard_folder);
  AppendToRunLog(line);
  if (line && write) WriteLogText(rollback_log, line);
}

static char* MakeTempFileIn(const char* folder) {
  char* path = folder ? (char*)AllocateZeroed((size_t)TextLength(folder) + 262) : nullptr;
  if (path && !GetTempFileNameA(folder, "TLV", 0, path)) {
    FreeMemory(path);
    path = nullptr;
  }
  return path;
}

char* MakeTempFilePath() { return MakeTempFileIn(g_process.temp_folder); }

static HANDLE CreateLogFile(const char* path, DWORD flags) {
  HANDLE file = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, flags, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool CreateRollbackLog() {
  g_log.rollback_log_path = MakeTempFilePath();
  HANDLE file = nullptr;
  if (g_log.rollback_log_path) {
    file = CreateLogFile(g_log.rollback_log_path, FILE_FLAG_SEQUENTIAL_SCAN | FILE_ATTRIBUTE_TEMPORARY);
  }
  g_log.rollback_log = file;
  int first = g_log.install_log.Count();
  RecordLogHeader();
  for (int i = first; i < g_log.install_log.Count(); ++i) {
    WriteLogText(file, g_log.install_log.Get(i));
    AppendToRunLog(g_log.install_log.Get(i));
  }
  return file != nullptr;
}

void CloseRollbackLog() {
  WriteLogBlock();
  if (g_log.rollback_log) CloseHandle(g_log.rollback_log);
  g_log.rollback_log = nullptr;
}

void MergeEarlierInstallLog(const char* path) {
  char* text = ReadWholeFile(path, kLargestInstallLog);
  if (text) MergeEarlierLog(text);
  FreeMemory(text);
}

static bool WriteWholeLog(const char* path) {
  HANDLE file = CreateLogFile(path, FILE_FLAG_SEQUENTIAL_SCAN);
  bool whole = file != nullptr;
  for (int i = 0; i < g_log.install_log.Count(); ++i) whole = WriteLogText(file, g_log.install_log.Get(i)) && whole;
  if (file) {
    whole = WriteLogBlock() && whole;
    CloseHandle(file);
  }
  return whole;
}

// The new log is written in full beside the one it replaces, and only then takes its name: the earlier
// installation's log is never lost to a full disk or a failed write. Should the earlier log be gone and
// the rename fail, the new one stays under its temporary name rather than nowhere.
bool WriteFinalInstallLog(const char* path) {
  char* folder = ParentFolder(path);
  char* fresh = MakeTempFileIn(folder);
  FreeMemory(folder);
  bool whole = fresh && WriteWholeLog(fresh);
  bool moved = false;
  if (whole) {
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path);
    moved = MoveFileA(fresh, path);
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  }
  if (fresh && (!whole || PathExists(path, nullptr))) DeleteFileA(fresh);
  FreeMemory(fresh);
  return moved;
}

void ReleaseInstallLog() {
  CloseRollbackLog();
  ClearInstallLog();
  FreeMemory(g_log.rollback_log_path);
  g_log.rollback_log_path = nullptr;
}
