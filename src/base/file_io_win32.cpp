#include "base/file_io.h"

#include <windows.h>

int32_t ReadFileAt(void* file, uint64_t offset, void* buffer, uint32_t size) {
  LONG high = (LONG)(offset >> 32);
  DWORD low = SetFilePointer(file, (LONG)(uint32_t)offset, &high, FILE_BEGIN);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  DWORD read = 0;
  if (!ReadFile(file, buffer, size, &read, nullptr)) return -1;
  return (int32_t)read;
}

bool GetFileSize64(void* file, uint64_t* size) {
  DWORD high = 0;
  DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  *size = ((uint64_t)high << 32) | low;
  return true;
}

void CloseIfOpen(void*& handle) {
  if (handle) CloseHandle(handle);
  handle = nullptr;
}
