// Reads the packaged files, finds their versions and compresses them on all
// cores, a bounded number of files ahead of the writer, which takes them in
// the order of the file table. Each file is stored compressed only when that
// makes it smaller. Memory stays bounded whatever the files' sizes: a large
// file is read in pieces, and compressed bytes beyond a few MiB wait in a
// temporary file until the writer takes them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "little_endian.h"
#include "program_file.h"
#include "version_resource.h"

namespace tlvbuild {

struct FileJob {
  std::string sourcePath;  // UTF-8
  std::uint64_t size = 0;  // as collected; a file that changed since is an error
  bool compress = true;
};

struct PreparedFile {
  PreparedFile() = default;
  PreparedFile(const PreparedFile&) = delete;
  PreparedFile& operator=(const PreparedFile&) = delete;
  ~PreparedFile();

  // Hands the stored bytes to `write`; false with `error` set when they
  // cannot be had (a source that changed, a temporary file that fails).
  bool WriteStored(const FileJob& job, const tlv::ByteWriter& write, std::string& error) const;

  std::string error;  // empty on success
  bool compressed = false;
  std::uint32_t size = 0;        // uncompressed
  std::uint64_t storedSize = 0;  // the bytes as they go into the package
  std::optional<FileVersion> version;
  tlv::Bytes stored;  // the stored bytes, or their first part when the rest is in `spill`
  std::FILE* spill = nullptr;
  bool storedIsSource = false;  // stored as it is, read again from the source when written
};

// Called now and then on the calling thread while files are prepared.
using ProgressReport = std::function<void(std::uint64_t doneBytes, std::uint64_t totalBytes)>;

class PreparedFileQueue {
 public:
  // `threads` 0 uses one thread per core. `level` is zlib's 1 to 9, or 0 to
  // store every file as it is.
  PreparedFileQueue(const std::vector<FileJob>& jobs, unsigned threads, int level, ProgressReport progress);
  ~PreparedFileQueue();  // stops the threads, also when not every file was taken
  PreparedFileQueue(const PreparedFileQueue&) = delete;
  PreparedFileQueue& operator=(const PreparedFileQueue&) = delete;

  // The next file in the order of the jobs, once it is prepared.
  std::unique_ptr<PreparedFile> Take();

 private:
  void Work();
  void ReportProgress();  // with the lock held, at most every 100 ms

  const std::vector<FileJob>& jobs_;
  const int level_;
  const ProgressReport progress_;
  std::uint64_t totalBytes_ = 0;
  std::size_t ahead_ = 0;  // files that may be started beyond the one the writer waits for

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;   // the next job to start
  std::size_t taken_ = 0;  // the next job to hand out
  std::uint64_t doneBytes_ = 0;
  std::chrono::steady_clock::time_point lastReport_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<PreparedFile>> ready_;
  std::vector<std::thread> threads_;
};

}  // namespace tlvbuild
