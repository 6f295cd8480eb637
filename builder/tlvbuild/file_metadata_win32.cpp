// Metadata as the Windows directory listing gives it.
#include <windows.h>

#include <filesystem>

#include "file_metadata.h"

namespace tlvbuild {

namespace {

// Rejoins the two 32-bit halves of a FILETIME into one count of 100-nanosecond ticks, with the
// high half on top.
std::uint64_t Join(const FILETIME& time) {
  return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

std::wstring WidePath(const std::string& utf8Path) { return std::filesystem::u8path(utf8Path).wstring(); }

}  // namespace

bool ReadFileMetadata(const std::string& utf8Path, FileMetadata& metadata) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WidePath(utf8Path).c_str(), GetFileExInfoStandard, &data)) return false;
  metadata.size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
  metadata.creationTime = Join(data.ftCreationTime);
  metadata.lastWriteTime = Join(data.ftLastWriteTime);
  metadata.lastAccessTime = metadata.lastWriteTime;
  // Only these four bits pass; directory, compression and all other bits are dropped. With none
  // left, the value becomes FILE_ATTRIBUTE_NORMAL, the same 0x80 that FileMetadata starts with.
  const DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                     FILE_ATTRIBUTE_ARCHIVE;
  metadata.attributes = data.dwFileAttributes & kept;
  if (metadata.attributes == 0) metadata.attributes = FILE_ATTRIBUTE_NORMAL;
  return true;
}

bool WriteFileTime(const std::string& utf8Path, std::uint64_t lastWriteTime) {
  // Write-attributes access is all that setting the times needs.
  HANDLE file = CreateFileW(WidePath(utf8Path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  FILETIME time;
  time.dwLowDateTime = static_cast<DWORD>(lastWriteTime);
  time.dwHighDateTime = static_cast<DWORD>(lastWriteTime >> 32);
  // A null creation time leaves it as it is, and the one value goes to both the access and the
  // write time.
  const BOOL ok = SetFileTime(file, nullptr, &time, &time);
  // The handle is closed whether or not the times were set.
  CloseHandle(file);
  return ok != 0;
}

}  // namespace tlvbuild
