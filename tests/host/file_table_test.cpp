#include "install/file_table.h"

#include <gtest/gtest.h>

#include "base/package_rules.h"

#include <string>
#include <vector>

#include "file_table.h"  // the writer's encoder

namespace {

TEST(FileTable, ItemNamesThatLeaveTheirFolderAreUnsafe) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"readme.txt", true},   {"file..txt", true},  {".profile", true},   {"a b", true},
      {"..", false},          {".", false},         {"...", false},       {". .", false},
      {"", false},            {"..\\evil.txt", false}, {"a\\b", false},  {"a/b", false},
      {"C:x", false},         {"file.txt:stream", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainName(c.name), c.safe) << '"' << c.name << '"';
}

// One row: the existing file's version against the packaged one ('-' none, '<' packaged older, '='
// same, '>' packaged newer), and the decision for a packaged time older, same and newer.
struct OverwriteRow {
  uint32_t mode;
  uint32_t basis;
  char version;
  const char* older_same_newer;  // 'R' replace, '-' keep
};

TEST(FileTable, OverwriteDecisionFollowsModeAndBasis) {
  const OverwriteRow rows[] = {
      // Replace if newer.
      {1, 0, '-', "--R"}, {1, 0, '<', "--R"}, {1, 0, '>', "--R"},
      {1, 1, '-', "RRR"}, {1, 1, '<', "---"}, {1, 1, '=', "---"}, {1, 1, '>', "RRR"},
      {1, 2, '-', "--R"}, {1, 2, '<', "---"}, {1, 2, '=', "---"}, {1, 2, '>', "--R"},
      // Replace if newer or same.
      {2, 0, '-', "-RR"}, {2, 0, '<', "-RR"},
      {2, 1, '-', "RRR"}, {2, 1, '<', "---"}, {2, 1, '=', "RRR"}, {2, 1, '>', "RRR"},
      {2, 2, '-', "-RR"}, {2, 2, '<', "---"}, {2, 2, '=', "-RR"}, {2, 2, '>', "-RR"},
      // Replace if older.
      {3, 0, '-', "R--"}, {3, 0, '>', "R--"},
      {3, 1, '-', "RRR"}, {3, 1, '<', "RRR"}, {3, 1, '=', "---"}, {3, 1, '>', "---"},
      {3, 2, '-', "R--"}, {3, 2, '<', "R--"}, {3, 2, '=', "---"}, {3, 2, '>', "---"},
      // Always, never, and what the format leaves open.
      {0, 0, '<', "RRR"}, {0, 1, '<', "RRR"}, {4, 0, '>', "---"}, {4, 7, '-', "---"},
      {1, 7, '<', "RRR"}, {9, 0, '>', "---"},
  };
  const uint32_t existing[2] = {0x00020000, 5};
  for (const OverwriteRow& row : rows) {
    uint32_t packaged[2] = {existing[0], existing[1]};
    if (row.version == '<') packaged[1] = 4;                      // only the low half differs
    if (row.version == '>') packaged[0] = 0x00030000, packaged[1] = 0;  // high half wins over low
    for (int t = -1; t <= 1; ++t) {
      bool expected = row.older_same_newer[t + 1] == 'R';
      EXPECT_EQ(ShouldReplaceExisting(row.mode, row.basis, t, row.version != '-', packaged, existing),
                expected)
          << "mode " << row.mode << " basis " << row.basis << " version " << row.version << " time "
          << t;
    }
  }
}

// A package as the stub sees it: 12 header bytes, then the table.
std::vector<uint8_t> MakePackage(const std::vector<tlv::FileGroup>& groups) {
  tlv::FileTableResult encoded = tlv::EncodeFileTable(groups);
  EXPECT_TRUE(encoded.ok()) << encoded.error;
  std::vector<uint8_t> package(12, 0);
  package.insert(package.end(), encoded.table.begin(), encoded.table.end());
  return package;
}

tlv::FileGroup SampleGroup() {
  tlv::FileGroup group;
  group.overwriteRule = tlv::OverwriteRule::IfOlder;
  group.comparisonBasis = tlv::ComparisonBasis::FileTimeAndVersion;
  group.shared = true;
  group.component = "Docs";
  group.destination = "%InstallPath%";
  group.entries.push_back(tlv::MakeFolderEntry("sub", 0));
  tlv::FileTableEntry file = tlv::MakeFileEntry("a.txt", 1, tlv::Bytes(300, 'a'), tlv::StoreMode::Compressed);
  file.attributes = 0x21;
  file.lastWriteTime = 0x0102030405060708ull;
  file.versionMs = 0x00010002;
  file.versionLs = 0x00030004;
  group.entries.push_back(file);
  group.entries.push_back(tlv::MakeFileEntry("b.bin", 0, tlv::Bytes{1, 2, 3}, tlv::StoreMode::Raw));
  return group;
}

// The item at `offset` as the worker reads it with the whole group in its window.
bool ReadItemAt(const std::vector<uint8_t>& package, uint32_t offset, uint32_t group_end, FileTableItem* item) {
  return ReadFileTableItem(package.data() + offset, group_end - offset, group_end - offset, item);
}

bool ReadGroupAt(const std::vector<uint8_t>& package, uint32_t offset, uint32_t table_end, FileGroupHeader* group) {
  return ReadFileGroupHeader(package.data() + offset, table_end - offset, offset, table_end, group);
}

TEST(FileTable, ReadsWhatTheWriterEncodes) {
  std::vector<uint8_t> package = MakePackage({SampleGroup(), SampleGroup()});
  uint32_t table_end = (uint32_t)package.size();
  FileGroupHeader group;
  ASSERT_TRUE(ReadGroupAt(package, 12, table_end, &group));
  EXPECT_EQ(group.overwrite_mode, 3u);
  EXPECT_EQ(group.basis, 2u);
  EXPECT_EQ(group.shared, 1u);
  EXPECT_STREQ(group.component, "Docs");
  EXPECT_STREQ(group.base_folder, "%InstallPath%");

  FileTableItem folder, file, raw;
  uint32_t at = group.first_item;
  ASSERT_TRUE(ReadItemAt(package, at, group.end, &folder));
  EXPECT_STREQ(folder.name, "sub");
  EXPECT_EQ(folder.flags & kItemIsFile, 0);
  at += folder.size;
  ASSERT_TRUE(ReadItemAt(package, at, group.end, &file));
  EXPECT_STREQ(file.name, "a.txt");
  EXPECT_EQ(file.depth, 1);
  EXPECT_EQ(file.flags, kItemIsFile | kItemIsCompressed);
  EXPECT_EQ(file.attributes, 0x21u);
  EXPECT_EQ(file.uncompressed_size, 300u);
  EXPECT_EQ(file.version[0], 0x00010002u);
  EXPECT_EQ(file.version[1], 0x00030004u);
  EXPECT_EQ(file.times[16], 0x08);  // last-write time, little-endian
  at += file.size;
  ASSERT_TRUE(ReadItemAt(package, at, group.end, &raw));
  EXPECT_EQ(raw.flags, kItemIsFile);
  ASSERT_EQ(raw.stored_size, 3u);
  EXPECT_EQ(package[at + raw.data_offset + 2], 3);
  EXPECT_EQ(at + raw.size, group.end);

  FileGroupHeader second;
  ASSERT_TRUE(ReadGroupAt(package, group.end, table_end, &second));
  EXPECT_EQ(second.end, table_end);
}

// The worker's window holds at least an item's name and fields; its stored bytes may lie beyond.
TEST(FileTable, AnItemsDataMayLieBeyondTheWindowButItsFieldsMayNot) {
  std::vector<uint8_t> package = MakePackage({SampleGroup()});
  FileGroupHeader group;
  ASSERT_TRUE(ReadGroupAt(package, 12, (uint32_t)package.size(), &group));
  FileTableItem folder, file;
  ASSERT_TRUE(ReadItemAt(package, group.first_item, group.end, &folder));
  const uint32_t at = group.first_item + folder.size;
  const uint32_t left = group.end - at;
  ASSERT_TRUE(ReadItemAt(package, at, group.end, &file));
  EXPECT_TRUE(ReadFileTableItem(package.data() + at, file.data_offset, left, &file));
  EXPECT_EQ(file.size, file.data_offset + file.stored_size);
  EXPECT_FALSE(ReadFileTableItem(package.data() + at, file.data_offset - 1, left, &file));
  // A group header whose texts run past the window.
  EXPECT_FALSE(ReadFileGroupHeader(package.data() + 12, 20 + 4, 12, (uint32_t)package.size(), &group));
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (uint8_t)(value >> (8 * i));
}

TEST(FileTable, OffsetsOutsideTheTableAreRefused) {
  const std::vector<uint8_t> good = MakePackage({SampleGroup()});
  const uint32_t table_end = (uint32_t)good.size();
  FileGroupHeader group;
  ASSERT_TRUE(ReadGroupAt(good, 12, table_end, &group));

  for (uint32_t bad_end : {table_end + 1, 12u, 0u, 20u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> package = good;
    PutU32(package, 12, bad_end);
    EXPECT_FALSE(ReadGroupAt(package, 12, table_end, &group)) << bad_end;
  }
  // Too little room left for a header.
  EXPECT_FALSE(ReadGroupAt(good, table_end - 4, table_end, &group));

  // The last item's stored size reaches past the group end; so does a cut-off item.
  std::vector<uint8_t> package = good;
  ASSERT_TRUE(ReadGroupAt(package, 12, table_end, &group));
  FileTableItem folder, file, raw;
  ASSERT_TRUE(ReadItemAt(package, group.first_item, group.end, &folder));
  const uint32_t file_at = group.first_item + folder.size;
  ASSERT_TRUE(ReadItemAt(package, file_at, group.end, &file));
  const uint32_t raw_at = file_at + file.size;
  ASSERT_TRUE(ReadItemAt(package, raw_at, group.end, &raw));
  size_t stored_size_at = raw_at + raw.data_offset - 4;
  for (uint32_t bad_size : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    PutU32(package, stored_size_at, bad_size);
    EXPECT_FALSE(ReadItemAt(package, raw_at, group.end, &raw)) << bad_size;
  }
  EXPECT_FALSE(ReadItemAt(package, raw_at, raw_at + raw.data_offset - 10, &raw));
  // A name that does not end inside the group.
  EXPECT_FALSE(ReadItemAt(package, group.first_item, group.first_item + 3, &folder));
}

// The declared size is checked against the stored bytes before anything trusts it: a raw file is its
// bytes, and a zlib stream cannot make more than 1032 bytes of each.
TEST(FileTable, DeclaredSizesTheStoredBytesCannotMakeAreRefused) {
  std::vector<uint8_t> package = MakePackage({SampleGroup()});
  FileGroupHeader group;
  ASSERT_TRUE(ReadGroupAt(package, 12, (uint32_t)package.size(), &group));
  FileTableItem folder, file, raw;
  ASSERT_TRUE(ReadItemAt(package, group.first_item, group.end, &folder));
  const uint32_t file_at = group.first_item + folder.size;
  ASSERT_TRUE(ReadItemAt(package, file_at, group.end, &file));
  const uint32_t raw_at = file_at + file.size;
  ASSERT_TRUE(ReadItemAt(package, raw_at, group.end, &raw));
  const size_t compressed_size_at = file_at + file.data_offset - 16;  // size low, 2 versions, stored
  const size_t raw_size_at = raw_at + raw.data_offset - 16;
  const uint32_t stored = file.stored_size;
  const struct {
    size_t at;
    uint32_t declared;
    bool accepted;
  } cases[] = {
      {raw_size_at, 3, true},           {raw_size_at, 2, false},          {raw_size_at, 4, false},
      {raw_size_at, 1u << 30, false},   {compressed_size_at, 300, true},  {compressed_size_at, 0, true},
      {compressed_size_at, stored * 1032, true},  {compressed_size_at, stored * 1032 + 1032, false},
      {compressed_size_at, 1u << 30, false},      {compressed_size_at, 0xFFFFFFFFu, false},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> patched = package;
    PutU32(patched, c.at, c.declared);
    const uint32_t item = c.at == raw_size_at ? raw_at : file_at;
    FileTableItem read;
    EXPECT_EQ(ReadItemAt(patched, item, group.end, &read), c.accepted)
        << (c.at == raw_size_at ? "raw " : "compressed ") << c.declared;
  }
}

}  // namespace
