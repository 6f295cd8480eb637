// The stub's short Adler-32 against zlib's: the reduction every 5552 bytes is where a short loop goes
// wrong (a sum that overflows 32 bits, or a reduction one byte late), so the lengths sit around it and
// the worst-case bytes (all 0xFF, with sums starting just below the modulus) are among the data.
#include "package/adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

uint32_t ZlibAdler32(uint32_t start, const std::vector<uint8_t>& data, size_t length) {
  return (uint32_t)adler32(start, data.data(), (uInt)length);
}

TEST(Adler32, MatchesZlibAroundEveryReductionPoint) {
  const size_t kLengths[] = {0, 1, 15, 16, 5551, 5552, 5553, 2 * 5552, 2 * 5552 + 1, 1000003};
  const uint32_t kStarts[] = {1, 0xFFF0FFF0u /* both sums 65520 */, 0x12345678u,
                              0xFFFFFFFFu /* sums unreduced: both give them back reduced */};
  std::vector<uint8_t> all_ones(1000003, 0xFF);
  std::vector<uint8_t> random_bytes(1000003);
  std::mt19937 generator(20240611);
  for (uint8_t& byte : random_bytes) byte = (uint8_t)generator();
  for (const std::vector<uint8_t>* data : {&all_ones, &random_bytes}) {
    for (size_t length : kLengths) {
      for (uint32_t start : kStarts) {
        EXPECT_EQ(UpdateAdler32(start, data->data(), (uint32_t)length), ZlibAdler32(start, *data, length))
            << "length " << length << ", start " << std::hex << start
            << (data == &all_ones ? ", all 0xFF" : ", random");
      }
    }
  }
}

TEST(Adler32, StartsFromNullAndContinuesAcrossPieces) {
  EXPECT_EQ(UpdateAdler32(0x12345678u, nullptr, 100), 1u);
  std::vector<uint8_t> data(300000);
  std::mt19937 generator(7);
  for (uint8_t& byte : data) byte = (uint8_t)generator();
  // Pieces of random size, as the package check and inflate hand them over.
  uint32_t pieced = UpdateAdler32(0, nullptr, 0);
  size_t at = 0;
  while (at < data.size()) {
    size_t piece = std::min<size_t>(generator() % 9000, data.size() - at);
    pieced = UpdateAdler32(pieced, data.data() + at, (uint32_t)piece);
    at += piece;
  }
  EXPECT_EQ(pieced, ZlibAdler32(1, data, data.size()));
}

}  // namespace
