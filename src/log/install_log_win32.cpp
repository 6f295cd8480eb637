#include <string.h>
#include <windows.h>

#include "log/install_log.h"
#include "base/chars.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "base/text.h"

// Lines go to their file in blocks: one write per line cost a system call per installed file. The
// rollback log is read only after CloseRollbackLog, which writes the rest; a run that crashes rolls
// nothing back, so a block it had not written yet loses nothing.
struct LogBlock {
  HANDLE file;
  DWORD used;
  char text[4096];
};
static LogBlock g_block;

// Write errors are not checked: a log that cannot be written must not stop the installation.
static void WriteLogBlock() {
  DWORD written;
  if (g_block.used) WriteFile(g_block.file, g_block.text, g_block.used, &written, nullptr);
  g_block.used = 0;
}

static void WriteLogText(HANDLE file, const char* text) {
  if (!file) return;
  DWORD length = (DWORD)TextLength(text);
  if (file != g_block.file || g_block.used + length > sizeof(g_block.text)) WriteLogBlock();
  g_block.file = file;
  if (length > sizeof(g_block.text)) {
    DWORD written;
    WriteFile(file, text, length, &written, nullptr);
    return;
  }
  memcpy(g_block.text + g_block.used, text, length);
  g_block.used += length;
}

void LogLine(void* rollback_log, char kind, const char* text, bool write,
             bool exclude_standard_folder) {
  const char* line = RecordLogLine(kind, text, exclude_standard_folder);
  if (line && write) WriteLogText(rollback_log, line);
}

char* MakeTempFilePath() {
  char* path = (char*)AllocateZeroed((size_t)TextLength(g_process.temp_folder) + 262);
  if (path && !GetTempFileNameA(g_process.temp_folder, "TLV", 0, path)) {
    FreeMemory(path);
    path = nullptr;
  }
  return path;
}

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
  for (int i = first; i < g_log.install_log.Count(); ++i) WriteLogText(file, g_log.install_log.Get(i));
  return file != nullptr;
}

void CloseRollbackLog() {
  WriteLogBlock();
  if (g_log.rollback_log) CloseHandle(g_log.rollback_log);
  g_log.rollback_log = nullptr;
}

bool WriteFinalInstallLog(const char* path) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path);
  HANDLE file = CreateLogFile(path, FILE_FLAG_SEQUENTIAL_SCAN);
  if (!file) return false;
  for (int i = 0; i < g_log.install_log.Count(); ++i) WriteLogText(file, g_log.install_log.Get(i));
  WriteLogBlock();
  CloseHandle(file);
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  return true;
}

void ReleaseInstallLog() {
  CloseRollbackLog();
  ClearInstallLog();
  FreeMemory(g_log.rollback_log_path);
  g_log.rollback_log_path = nullptr;
}
