#include <windows.h>

#include "log/install_log.h"
#include "base/chars.h"
#include "base/file_io.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "base/text.h"

// Write errors are not checked: a log that cannot be written must not stop the installation.
static void WriteLogText(HANDLE file, const char* text) {
  DWORD written;
  if (file) WriteFile(file, text, (DWORD)TextLength(text), &written, nullptr);
}

void LogLine(void* rollback_log, char kind, const char* text, bool write,
             bool exclude_standard_folder) {
  const char* line = RecordLogLine(kind, text, exclude_standard_folder);
  AppendToRunLog(line);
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
  for (int i = first; i < g_log.install_log.Count(); ++i) {
    WriteLogText(file, g_log.install_log.Get(i));
    AppendToRunLog(g_log.install_log.Get(i));
  }
  return file != nullptr;
}

void CloseRollbackLog() {
  if (g_log.rollback_log) CloseHandle(g_log.rollback_log);
  g_log.rollback_log = nullptr;
}

bool WriteFinalInstallLog(const char* path) {
  SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path);
  HANDLE file = CreateLogFile(path, FILE_FLAG_SEQUENTIAL_SCAN);
  if (!file) return false;
  for (int i = 0; i < g_log.install_log.Count(); ++i) WriteLogText(file, g_log.install_log.Get(i));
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
