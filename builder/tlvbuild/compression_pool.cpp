#include "compression_pool.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <zlib.h>

namespace tlvbuild {

namespace {

// Files up to this size are read and compressed in one piece; larger ones a piece at a time.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
// Compressed bytes of one file kept in memory; the rest waits in a temporary file.
constexpr std::size_t kHeldInMemory = std::size_t{2} << 20;
constexpr std::size_t kOutputPiece = std::size_t{256} << 10;
constexpr std::chrono::milliseconds kReportEvery(100);

std::string ChangedWhileBuilding(const std::string& path) {
  return "\"" + path + "\" changed its size while the setup program was built; build again";
}

std::string CannotOpen(const std::string& path) { return "cannot open \"" + path + "\" for reading"; }

// Reads up to `size` bytes; the count read.
std::size_t ReadPiece(std::ifstream& in, std::uint8_t* data, std::size_t size) {
  in.read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount());
}

// The compressed bytes of one file as they come: in memory up to a limit, then in a temporary file.
class HeldBytes {
 public:
  HeldBytes(tlv::Bytes& memory, std::FILE*& spill) : memory_(memory), spill_(spill) {}
  bool Add(const std::uint8_t* data, std::size_t size) {
    total_ += size;
    if (!spill_ && memory_.size() + size > kHeldInMemory) spill_ = std::tmpfile();
    if (!spill_) {
      memory_.insert(memory_.end(), data, data + size);
      return true;
    }
    return std::fwrite(data, 1, size, spill_) == size;
  }
  std::uint64_t Total() const { return total_; }

 private:
  tlv::Bytes& memory_;
  std::FILE*& spill_;
  std::uint64_t total_ = 0;
};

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
    if (!Start(error)) return false;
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

  // The same stream made piece by piece: zlib's output does not depend on how its input is cut.
  bool Start(std::string& error) {
    if (ready_ && deflateReset(&stream_) == Z_OK) return true;
    error = "zlib cannot start compressing";
    return false;
  }
  bool Add(const std::uint8_t* data, std::size_t size, bool last, HeldBytes& out, std::string& error) {
    stream_.next_in = const_cast<Bytef*>(data);
    stream_.avail_in = static_cast<uInt>(size);
    piece_.resize(kOutputPiece);
    int code = Z_OK;
    do {
      stream_.next_out = piece_.data();
      stream_.avail_out = static_cast<uInt>(piece_.size());
      code = deflate(&stream_, last ? Z_FINISH : Z_NO_FLUSH);
      if (code == Z_STREAM_ERROR || !out.Add(piece_.data(), piece_.size() - stream_.avail_out)) {
        error = code == Z_STREAM_ERROR ? "zlib failed to compress" : "cannot write a temporary file";
        return false;
      }
    } while (stream_.avail_out == 0 || (last && code != Z_STREAM_END));
    return true;
  }

 private:
  z_stream stream_{};
  bool ready_;
  tlv::Bytes piece_;
};

// Reads the whole file and checks that it still has the size it was collected with.
bool ReadWholeFile(const std::string& path, std::uint64_t expectedSize, tlv::Bytes& data, std::string& error) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  if (!in) {
    error = CannotOpen(path);
    return false;
  }
  data.resize(static_cast<std::size_t>(expectedSize));
  const bool shortRead = ReadPiece(in, data.data(), data.size()) != expectedSize;
  const bool longer = in.peek() != std::char_traits<char>::eof();
  if (shortRead || longer) {
    error = ChangedWhileBuilding(path);
    return false;
  }
  return true;
}

void PrepareSmallFile(const FileJob& job, Deflater* deflater, PreparedFile& result) {
  tlv::Bytes data;
  if (!ReadWholeFile(job.sourcePath, job.size, data, result.error)) return;
  result.size = static_cast<std::uint32_t>(data.size());
  result.version = ReadVersionResource(data.data(), data.size());
  if (job.compress && deflater != nullptr && !data.empty()) {
    tlv::Bytes packed;
    if (!deflater->Compress(data, packed, result.error)) return;
    if (packed.size() < data.size()) {
      result.stored = std::move(packed);
      result.storedSize = result.stored.size();
      result.compressed = true;
      return;
    }
  }
  result.stored = std::move(data);
  result.storedSize = result.stored.size();
}

void PrepareLargeFile(const FileJob& job, Deflater* deflater, PreparedFile& result) {
  std::ifstream in(std::filesystem::u8path(job.sourcePath), std::ios::binary);
  if (!in) {
    result.error = CannotOpen(job.sourcePath);
    return;
  }
  result.size = static_cast<std::uint32_t>(job.size);
  const ByteReader read = [&in](std::uint64_t offset, std::uint8_t* out, std::size_t size) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    return ReadPiece(in, out, size) == size;
  };
  result.version = ReadVersionResource(read, job.size);
  result.storedIsSource = true;
  result.storedSize = job.size;
  if (!job.compress || deflater == nullptr || !deflater->Start(result.error)) return;
  in.clear();
  in.seekg(0);
  HeldBytes held(result.stored, result.spill);
  std::vector<std::uint8_t> piece(kPieceSize);
  std::uint64_t total = 0;
  for (bool last = false; !last;) {
    const std::size_t count = ReadPiece(in, piece.data(), piece.size());
    total += count;
    last = count < piece.size() || total == job.size;
    if (!deflater->Add(piece.data(), count, last, held, result.error)) return;
  }
  if (total != job.size || in.peek() != std::char_traits<char>::eof()) {
    result.error = ChangedWhileBuilding(job.sourcePath);
    return;
  }
  if (held.Total() < job.size) {
    result.storedIsSource = false;
    result.compressed = true;
    result.storedSize = held.Total();
    return;
  }
  result.stored.clear();
  if (result.spill) std::fclose(result.spill);
  result.spill = nullptr;
}

// Copies a stream to `write` a piece at a time; false when it gives fewer than `size` bytes.
bool CopyStream(std::FILE* from, std::uint64_t size, const tlv::ByteWriter& write) {
  std::vector<std::uint8_t> piece(kPieceSize);
  while (size) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, piece.size()));
    if (std::fread(piece.data(), 1, want, from) != want || !write(piece.data(), want)) return false;
    size -= want;
  }
  return true;
}

}  // namespace

PreparedFile::~PreparedFile() {
  if (spill) std::fclose(spill);
}

bool PreparedFile::WriteStored(const FileJob& job, const tlv::ByteWriter& write, std::string& error) const {
  if (storedIsSource) {
    std::ifstream in(std::filesystem::u8path(job.sourcePath), std::ios::binary);
    std::vector<std::uint8_t> piece(kPieceSize);
    std::uint64_t left = storedSize;
    while (in && left) {
      const std::size_t count = ReadPiece(in, piece.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size())));
      if (!count || !write(piece.data(), count)) break;
      left -= count;
    }
    if (left || in.peek() != std::char_traits<char>::eof()) {
      error = ChangedWhileBuilding(job.sourcePath);
      return false;
    }
    return true;
  }
  if (!write(stored.data(), stored.size())) {
    error = "cannot be written to the setup program";
    return false;
  }
  if (!spill) return true;
  std::rewind(spill);
  if (!CopyStream(spill, storedSize - stored.size(), write)) {
    error = "cannot be written to the setup program: its temporary file failed";
    return false;
  }
  return true;
}

PreparedFileQueue::PreparedFileQueue(const std::vector<FileJob>& jobs, unsigned threads, int level,
                                     ProgressReport progress)
    : jobs_(jobs), level_(level), progress_(std::move(progress)), ready_(jobs.size()) {
  for (const FileJob& job : jobs) totalBytes_ += job.size;
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(jobs.size(), 1)));
  // Enough finished files waiting that the threads rarely idle behind one large file, few enough
  // that what waits stays a few MiB each.
  ahead_ = 2 * std::size_t{threads} + 2;
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back(&PreparedFileQueue::Work, this);
}

PreparedFileQueue::~PreparedFileQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void PreparedFileQueue::Work() {
  std::optional<Deflater> deflater;
  if (level_ > 0) deflater.emplace(level_);
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || next_ >= jobs_.size() || next_ < taken_ + ahead_; });
    if (stopping_ || next_ >= jobs_.size()) return;
    const std::size_t index = next_++;
    lock.unlock();
    const FileJob& job = jobs_[index];
    auto result = std::make_unique<PreparedFile>();
    if (job.size <= kPieceSize) {
      PrepareSmallFile(job, deflater ? &*deflater : nullptr, *result);
    } else {
      PrepareLargeFile(job, deflater ? &*deflater : nullptr, *result);
    }
    lock.lock();
    ready_[index] = std::move(result);
    doneBytes_ += job.size;
    changed_.notify_all();
  }
}

void PreparedFileQueue::ReportProgress() {
  const auto now = std::chrono::steady_clock::now();
  if (!progress_ || now - lastReport_ < kReportEvery) return;
  lastReport_ = now;
  progress_(doneBytes_, totalBytes_);
}

std::unique_ptr<PreparedFile> PreparedFileQueue::Take() {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::size_t index = taken_;
  while (!ready_[index]) {
    changed_.wait_for(lock, kReportEvery);
    ReportProgress();
  }
  ++taken_;
  changed_.notify_all();
  if (taken_ == jobs_.size()) lastReport_ = {};
  ReportProgress();
  return std::move(ready_[index]);
}

}  // namespace tlvbuild
