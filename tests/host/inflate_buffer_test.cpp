// The one inflater of the program: whole streams, streams without a final block, damaged streams, the
// output bound, and how it moves the progress bar.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host_ports.h"
#include "package/inflate_buffer.h"
#include "zlib_deflate.h"

namespace {

std::vector<uint8_t> Sample(size_t size) {
  std::vector<uint8_t> data(size);
  uint32_t x = 12345;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245 + 12345;
    data[i] = (uint8_t)((x >> 16) % 7 + 'a');  // compressible, but not trivially
  }
  return data;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data, tlv::StreamEnding ending) {
  std::vector<uint8_t> stream;
  std::string error;
  EXPECT_TRUE(tlv::DeflateZlib(data, ending, stream, error)) << error;
  return stream;
}

// Records every progress position it is shown.
class ProgressRecorder : public WorkerWatcher {
 public:
  void ShowProgress(uint32_t percent) override { positions.push_back(percent); }
  std::vector<uint32_t> positions;
};

int Inflate(const std::vector<uint8_t>& input, std::vector<uint8_t>& output, WorkerWatcher* watcher = nullptr,
            uint32_t base = 0, uint32_t total = 0) {
  return InflateBuffer(input.data(), (uint32_t)input.size(), output.data(), (uint32_t)output.size(), watcher,
                       base, total);
}

TEST(InflateBuffer, TakesFinishedAndSyncFlushedStreamsWhole) {
  const std::vector<uint8_t> data = Sample(50000);
  for (tlv::StreamEnding ending : {tlv::StreamEnding::Finished, tlv::StreamEnding::SyncFlush}) {
    std::vector<uint8_t> stream = Deflate(data, ending);
    std::vector<uint8_t> output(data.size());
    EXPECT_EQ(Inflate(stream, output), (int)data.size());
    EXPECT_EQ(output, data);
  }
}

TEST(InflateBuffer, NeverWritesPastTheOutputBuffer) {
  const std::vector<uint8_t> data = Sample(20000);
  std::vector<uint8_t> stream = Deflate(data, tlv::StreamEnding::SyncFlush);
  std::vector<uint8_t> output(777);  // AddressSanitizer catches a write beyond it
  EXPECT_EQ(Inflate(stream, output), 777);
  EXPECT_TRUE(std::equal(output.begin(), output.end(), data.begin()));
}

TEST(InflateBuffer, StopsAtDamageAndKeepsWhatCameBefore) {
  const std::vector<uint8_t> data = Sample(30000);
  std::vector<uint8_t> stream = Deflate(data, tlv::StreamEnding::Finished);
  stream[2] ^= 0xFF;  // the first block header
  std::vector<uint8_t> output(data.size());
  int produced = Inflate(stream, output);
  EXPECT_GE(produced, 0);
  EXPECT_LT(produced, (int)data.size());

  std::vector<uint8_t> garbage(100, 0xAB);
  EXPECT_EQ(Inflate(garbage, output), 0);
  EXPECT_EQ(Inflate({}, output), 0);
}

// The progress moves from where the item began by the share of the total consumed, once per 4096-byte
// piece, and only when the position changes.
TEST(InflateBuffer, AdvancesTheProgressByTheShareConsumed) {
  const std::vector<uint8_t> data = Sample(200000);
  std::vector<uint8_t> stream = Deflate(data, tlv::StreamEnding::SyncFlush);
  std::vector<uint8_t> output(data.size());
  const uint32_t total = (uint32_t)stream.size() * 4;  // this file is a quarter of the table
  ProgressRecorder recorder;
  EXPECT_EQ(Inflate(stream, output, &recorder, 30, total), (int)data.size());

  std::vector<uint32_t> expected;
  uint32_t last = 30;
  for (uint32_t fed = 0; fed < stream.size();) {
    fed += std::min<uint32_t>(4096, (uint32_t)stream.size() - fed);
    uint32_t position = 30 + fed * 100 / total;
    if (position != last) expected.push_back(position);
    last = position;
  }
  EXPECT_EQ(recorder.positions, expected);
  EXPECT_EQ(recorder.positions.back(), 55u);

  recorder.positions.clear();
  Inflate(stream, output, &recorder, 30, 0);  // no total: the progress is left alone
  Inflate(stream, output, nullptr, 30, total);
  EXPECT_TRUE(recorder.positions.empty());
}

// A stream read from the program file a piece at a time, its output handed on as it comes: a file of
// any size passes through the same few buffers.
struct Collector {
  std::vector<uint8_t> bytes;
  size_t refuse_after = SIZE_MAX;  // a write that would go past this fails, as a full disk does
};

bool Collect(void* context, const uint8_t* data, uint32_t length) {
  Collector* collector = (Collector*)context;
  if (collector->bytes.size() + length > collector->refuse_after) return false;
  collector->bytes.insert(collector->bytes.end(), data, data + length);
  return true;
}

TEST(InflateFile, ReadsThePackageInPiecesAndHandsTheOutputOn) {
  const std::vector<uint8_t> data = Sample(300000);
  std::vector<uint8_t> file(1000, 0xEE);  // the stream lies at offset 1000 of the file
  const std::vector<uint8_t> stream = Deflate(data, tlv::StreamEnding::Finished);
  file.insert(file.end(), stream.begin(), stream.end());
  std::vector<uint8_t> piece(kFileInflationPiece);
  const struct {
    uint32_t length;    // of the stream as the table declares it
    uint32_t capacity;  // output bound
    int fail_read;      // that read of the file fails (0: none)
    size_t refuse_after;
    int produced;
  } cases[] = {
      {(uint32_t)stream.size(), (uint32_t)data.size() + 1, 0, SIZE_MAX, (int)data.size()},
      {(uint32_t)stream.size(), 70000, 0, SIZE_MAX, 70000},          // stops at the bound
      {(uint32_t)stream.size() / 2, (uint32_t)data.size() + 1, 0, SIZE_MAX, -2},  // cut short: less
      {(uint32_t)stream.size(), (uint32_t)data.size() + 1, 3, SIZE_MAX, -2},      // a read fails: less
      {(uint32_t)stream.size(), (uint32_t)data.size() + 1, 0, 100000, -2},        // a write fails: less
  };
  for (const auto& c : cases) {
    MemoryFile source(file.data(), file.size());
    source.fail_read_number = c.fail_read;
    Collector collector;
    collector.refuse_after = c.refuse_after;
    FileInflation job = {&source, 1000, c.length, piece.data(), c.capacity, Collect, &collector, nullptr, 0, 0};
    const uint32_t produced = InflateFile(job);
    if (c.produced >= 0) {
      EXPECT_EQ(produced, (uint32_t)c.produced) << c.length << " " << c.capacity;
    } else {
      EXPECT_LT(produced, data.size()) << c.length << " " << c.fail_read << " " << c.refuse_after;
    }
    EXPECT_EQ(collector.bytes.size(), produced);
    EXPECT_TRUE(std::equal(collector.bytes.begin(), collector.bytes.end(), data.begin()));
    for (uint32_t asked : source.read_sizes) EXPECT_LE(asked, kFileInflationPiece);
  }
  // Counting only, as the check before an existing file is replaced.
  MemoryFile source(file.data(), file.size());
  FileInflation count = {&source, 1000, (uint32_t)stream.size(), piece.data(), (uint32_t)data.size() + 1,
                         nullptr, nullptr, nullptr, 0, 0};
  EXPECT_EQ(InflateFile(count), data.size());
}

}  // namespace
