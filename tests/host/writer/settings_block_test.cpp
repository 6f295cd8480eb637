/*
 * Checks CompressSettingsBlock, which puts the uncompressed record length in four bytes ahead of a
 * zlib stream. The block is inflated the way the setup program reads it, for a sync-flushed
 * stream, for a finished stream and for an empty record stream.
 */
#include "settings_block.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>

#include "settings_stream.h"
#include "test_support.h"

namespace {

using tlv::StreamEnding;
using tlv_test::ByteReader;
using tlv_test::Bytes;
using tlv_test::Hex;

// Enough varied text that the compressed stream spans several of the
// program's 4096-byte input pieces.
Bytes MakeLargeRecordStream() {
  // Seed 7 keeps the text the same on every run. 400 records of 60 random letters compress poorly
  // enough to stay above three pieces.
  std::mt19937 random(7);
  tlv::SettingsStream stream;
  for (int i = 0; i < 400; ++i) {
    std::string text;
    for (int j = 0; j < 60; ++j) text += static_cast<char>('a' + random() % 26);
    stream.AddLocalizedString(9, static_cast<std::uint8_t>(i % 13), static_cast<std::uint8_t>(i), text);
  }
  return stream.Finish().bytes;
}

struct EndingCase {
  StreamEnding ending;
  bool hasFinalBlock;
};

TEST(SettingsBlock, InflatesCompletelyTheWayTheProgramReadsIt) {
  const Bytes records = MakeLargeRecordStream();
  for (EndingCase c : {EndingCase{StreamEnding::SyncFlush, false}, EndingCase{StreamEnding::Finished, true}}) {
    SCOPED_TRACE(c.hasFinalBlock ? "finished stream" : "sync-flushed stream");
    tlv::SettingsBlockResult result = tlv::CompressSettingsBlock(records, c.ending);
    ASSERT_TRUE(result.ok()) << result.error;
    const Bytes& block = result.block;
    // More than three 4096-byte pieces follow the length, so the reader must carry inflation
    // across piece boundaries.
    ASSERT_GT(block.size(), 4u + 3 * 4096u);

    ByteReader reader(block, 0);
    EXPECT_EQ(reader.U32(), records.size());
    // The zlib header holds the deflate method in the low four bits of its first byte, and its two
    // bytes, read as one big-endian number, form a multiple of 31.
    EXPECT_EQ(block[4] & 0x0f, Z_DEFLATED) << "two-byte zlib header expected";
    EXPECT_EQ(((block[4] << 8) | block[5]) % 31, 0);

    tlv_test::InflateOutcome inflated =
        tlv_test::InflateLikeProgram(block.data() + 4, block.size() - 4, records.size());
    EXPECT_EQ(inflated.output, records);
    // Only a finished stream reports its end; a sync-flushed one just stops after the records.
    EXPECT_EQ(inflated.sawStreamEnd, c.hasFinalBlock);
    if (!c.hasFinalBlock) {
      // A sync flush ends on an empty stored block; the program's closing
      // Z_FINISH call then finds nothing to do.
      EXPECT_EQ(Bytes(block.end() - 4, block.end()), Hex("00 00 ff ff"));
      EXPECT_EQ(inflated.lastCode, Z_BUF_ERROR);
    }
  }
}

TEST(SettingsBlock, EmptyStreamStillInflatesToNothing) {
  tlv::SettingsBlockResult result = tlv::CompressSettingsBlock({}, StreamEnding::SyncFlush);
  ASSERT_TRUE(result.ok()) << result.error;
  // The length field is zero, yet the bytes after it still form a stream that inflates to nothing
  // without a data error.
  EXPECT_EQ(Bytes(result.block.begin(), result.block.begin() + 4), Hex("00 00 00 00"));
  tlv_test::InflateOutcome inflated =
      tlv_test::InflateLikeProgram(result.block.data() + 4, result.block.size() - 4, 0);
  EXPECT_NE(inflated.lastCode, Z_DATA_ERROR);
  EXPECT_TRUE(inflated.output.empty());
}

}  // namespace
