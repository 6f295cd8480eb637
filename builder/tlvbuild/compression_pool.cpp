#include "compression_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <numeric>
#include <thread>

#include <zlib.h>

namespace tlvbuild {

namespace {

// One zlib stream per thread, reset between files: setting a stream up
// allocates and clears a few hundred KB, which for thousands of small
// files costs more than compressing them and makes the threads queue for
// the kernel's memory map.
class Deflater {
 public:
  explicit Deflater(int level) : ready_(deflateInit(&stream_, level) == Z_OK) {}
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // A complete zlib stream of `input`; false with `error` when zlib fails.
  bool Compress(const tlv::Bytes& input, tlv::Bytes& out, std::string& error) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) {
      error = "zlib cannot start compressing";
      return false;
    }
    out.resize(deflateBound(&stream_, static_cast<uLong>(input.size())));
    stream_.next_in = const_cast<Bytef*>(input.data());
    stream_.avail_in = static_cast<uInt>(input.size());
    stream_.next_out = out.data();
    stream_.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) {
      error = "zlib failed to compress";
      return false;
    }
    out.resize(out.size() - stream_.avail_out);
    return true;
  }

 private:
  z_stream stream_{};
  bool ready_;
};

PreparedFile PrepareBytes(tlv::Bytes data, bool compress, Deflater* deflater) {
  PreparedFile result;
  result.size = static_cast<std::uint32_t>(data.size());
  result.version = ReadVersionResource(data.data(), data.size());
  if (compress && deflater != nullptr && !data.empty()) {
    tlv::Bytes packed;
    if (!deflater->Compress(data, packed, result.error)) return result;
    if (packed.size() < data.size()) {
      result.stored = std::move(packed);
      result.compressed = true;
      return result;
    }
  }
  result.stored = std::move(data);
  return result;
}

bool ReadWholeFile(const std::string& path, std::uint64_t expectedSize, tlv::Bytes& data, std::string& error) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) {
    error = "cannot open \"" + path + "\" for reading";
    return false;
  }
  data.resize(static_cast<std::size_t>(expectedSize));
  in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
  const bool shortRead = static_cast<std::uint64_t>(in.gcount()) != expectedSize;
  const bool longer = in.peek() != std::char_traits<char>::eof();
  if (shortRead || longer) {
    error = "\"" + path + "\" changed its size while the setup program was built; build again";
    return false;
  }
  return true;
}

struct SharedWork {
  SharedWork(const std::vector<FileJob>& jobs, std::vector<PreparedFile>& results, int level)
      : jobs(jobs), order(jobs.size()), results(results), level(level) {}
  const std::vector<FileJob>& jobs;
  std::vector<std::size_t> order;  // largest first, so that the cores finish together
  std::vector<PreparedFile>& results;
  int level;
  std::atomic<std::size_t> next{0};
  std::atomic<std::uint64_t> doneBytes{0};
  std::atomic<unsigned> running{0};
  std::mutex mutex;
  std::condition_variable finished;
};

void RunWorker(SharedWork& work) {
  std::optional<Deflater> deflater;
  if (work.level > 0) deflater.emplace(work.level);
  for (std::size_t at = work.next++; at < work.order.size(); at = work.next++) {
    const std::size_t index = work.order[at];
    const FileJob& job = work.jobs[index];
    tlv::Bytes data;
    PreparedFile& result = work.results[index];
    if (ReadWholeFile(job.sourcePath, job.size, data, result.error)) {
      result = PrepareBytes(std::move(data), job.compress, deflater ? &*deflater : nullptr);
    }
    work.doneBytes += job.size;
  }
  std::lock_guard<std::mutex> lock(work.mutex);
  --work.running;
  work.finished.notify_all();
}

}  // namespace

std::vector<PreparedFile> PrepareFiles(const std::vector<FileJob>& jobs, unsigned threads, int level,
                                       const ProgressReport& progress) {
  std::vector<PreparedFile> results(jobs.size());
  SharedWork work(jobs, results, level);
  std::iota(work.order.begin(), work.order.end(), 0);
  std::stable_sort(work.order.begin(), work.order.end(),
                   [&](std::size_t a, std::size_t b) { return jobs[a].size > jobs[b].size; });
  std::uint64_t totalBytes = 0;
  for (const FileJob& job : jobs) totalBytes += job.size;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));

  work.running = threads;
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) workers.emplace_back(RunWorker, std::ref(work));
  {
    std::unique_lock<std::mutex> lock(work.mutex);
    while (work.running > 0) {
      work.finished.wait_for(lock, std::chrono::milliseconds(100));
      if (progress) progress(work.doneBytes, totalBytes);
    }
  }
  for (std::thread& worker : workers) worker.join();
  return results;
}

}  // namespace tlvbuild
