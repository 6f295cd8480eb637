/*
 * Wraps the Win32 file calls used for reading at an offset, querying a size, reading a whole file,
 * and keeping the run log. The run log handle lives in g_process.run_log: StartRunLog opens it and
 * writes the command line, AppendToRunLog writes only while it is open, and FinishRunLog writes
 * the exit code and closes it, after which appends do nothing.
 */
#include "base/file_io.h"

#include <windows.h>

#include "base/memory.h"
#include "base/process_state.h"
#include "base/text.h"

int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size) {
  LONG high = (LONG)(offset >> 32);
  DWORD low = SetFilePointer(file, (LONG)(uint32_t)offset, &high, FILE_BEGIN);
  // The low word alone cannot show failure, since 0xFFFFFFFF is also a real low word of a large
  // offset; only the last error tells the cases apart.
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  DWORD read = 0;
  if (!ReadFile(file, buffer, size, &read, nullptr)) return -1;
  return (int32_t)read;
}

bool GetFileSize64(void* file, uint64_t* size) {
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  // As with the seek, 0xFFFFFFFF is also a valid low word of a size, so the last error decides.
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  *size = ((uint64_t)high << 32) | low;
  return true;
}

char* ReadWholeFile(const char* path, uint32_t most) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = GetFileSize(file, nullptr);
  // The extra zeroed byte is the terminator; a file larger than most gets no buffer, but the
  // handle is still closed below.
  char* text = size <= most ? (char*)AllocateZeroed((size_t)size + 1) : nullptr;
  DWORD read = 0;
  // A short read counts as failure, so a caller never gets a partial file.
  if (text && (!ReadFile(file, text, size, &read, nullptr) || read != size)) {
    FreeMemory(text);
    text = nullptr;
  }
  CloseHandle(file);
  return text;
}

void CloseIfOpen(void*& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}

static void WriteRunLogBytes(const char* bytes, DWORD size) {
  DWORD written;
  WriteFile(g_process.run_log, bytes, size, &written, nullptr);
}

void AppendToRunLog(const char* text) {
  if (!g_process.run_log || !text) return;
  const char* start = text;
  for (;; ++text) {
    // Runs on to the next line feed or the end; "a\nb" writes "a", then CR LF, then "b".
    if (*text != '\n' && *text) continue;
    WriteRunLogBytes(start, (DWORD)(text - start));
    if (!*text) return;
    WriteRunLogBytes("\r\n", 2);
    start = text + 1;
  }
}

bool StartRunLog() {
  HANDLE file = CreateFileA(g_process.run_log_path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  // The log is appended to, so runs that share a log file keep each other's lines.
  SetFilePointer(file, 0, nullptr, FILE_END);
  g_process.run_log = file;
  AppendToRunLog(GetCommandLineA());
  AppendToRunLog("\n");
  return true;
}

void FinishRunLog(uint32_t exit_code) {
  char line[24] = "Exit code ";
  // "Exit code " fills the first 10 bytes; the digits follow and the line feed goes at the
  // position WriteDecimal returns. Even ten digits end at byte 21, and the zero-filled rest of the
  // array terminates the text.
  WriteDecimal(exit_code, line + 10)[0] = '\n';
  AppendToRunLog(line);
  CloseIfOpen(g_process.run_log);
}
