// Metadata from stat: no Windows attributes exist here, so a file is
// read-only when its owner may not write it, and archive (as every newly
// written Windows file is) otherwise too.
#include <fcntl.h>
#include <sys/stat.h>

#include "file_metadata.h"

namespace tlvbuild {

namespace {

std::uint64_t FileTimeOf(const struct statx_timestamp& stamp) {
  const std::int64_t ticks = static_cast<std::int64_t>(stamp.tv_sec) * 10000000 + stamp.tv_nsec / 100;
  return ticks < -static_cast<std::int64_t>(kUnixEpochFileTime) ? 0 : kUnixEpochFileTime + ticks;
}

}  // namespace

bool ReadFileMetadata(const std::string& utf8Path, FileMetadata& metadata) {
  struct statx info {};
  if (statx(AT_FDCWD, utf8Path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) return false;
  metadata.size = info.stx_size;
  metadata.lastWriteTime = FileTimeOf(info.stx_mtime);
  metadata.lastAccessTime = metadata.lastWriteTime;
  const bool hasBirthTime = (info.stx_mask & STATX_BTIME) != 0;
  metadata.creationTime = hasBirthTime ? FileTimeOf(info.stx_btime) : metadata.lastWriteTime;
  metadata.attributes = 0x20;  // archive
  if ((info.stx_mode & S_IWUSR) == 0) metadata.attributes |= 0x01;  // read-only
  return true;
}

bool WriteFileTime(const std::string& utf8Path, std::uint64_t lastWriteTime) {
  const std::int64_t ticks = static_cast<std::int64_t>(lastWriteTime - kUnixEpochFileTime);
  struct timespec times[2];
  times[0].tv_sec = ticks / 10000000;
  times[0].tv_nsec = (ticks % 10000000) * 100;
  if (times[0].tv_nsec < 0) {
    times[0].tv_sec -= 1;
    times[0].tv_nsec += 1000000000;
  }
  times[1] = times[0];
  return utimensat(AT_FDCWD, utf8Path.c_str(), times, 0) == 0;
}

}  // namespace tlvbuild
