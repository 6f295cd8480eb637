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

TEST(FileTable, ReadsWhatTheWriterEncodes) {
  std::vector<uint8_t> package = MakePackage({SampleGroup(), SampleGroup()});
  const uint8_t* base = package.data();
  uint32_t table_end = (uint32_t)package.size();
  FileGroupHeader group;
  ASSERT_TRUE(ReadFileGroupHeader(base, base + 12, table_end, &group));
  EXPECT_EQ(group.overwrite_mode, 3u);
  EXPECT_EQ(group.basis, 2u);
  EXPECT_EQ(group.shared, 1u);
  EXPECT_STREQ(group.component, "Docs");
  EXPECT_STREQ(group.base_folder, "%InstallPath%");

  FileTableItem folder, file, raw;
  const uint8_t* group_end = base + group.end;
  ASSERT_TRUE(ReadFileTableItem(group.first_item, group_end, &folder));
  EXPECT_STREQ(folder.name, "sub");
  EXPECT_EQ(folder.flags & kItemIsFile, 0);
  ASSERT_TRUE(ReadFileTableItem(folder.next, group_end, &file));
  EXPECT_STREQ(file.name, "a.txt");
  EXPECT_EQ(file.depth, 1);
  EXPECT_EQ(file.flags, kItemIsFile | kItemIsCompressed);
  EXPECT_EQ(file.attributes, 0x21u);
  EXPECT_EQ(file.uncompressed_size, 300u);
  EXPECT_EQ(file.version[0], 0x00010002u);
  EXPECT_EQ(file.version[1], 0x00030004u);
  EXPECT_EQ(file.times[16], 0x08);  // last-write time, little-endian
  ASSERT_TRUE(ReadFileTableItem(file.next, group_end, &raw));
  EXPECT_EQ(raw.flags, kItemIsFile);
  ASSERT_EQ(raw.stored_size, 3u);
  EXPECT_EQ(raw.data[2], 3);
  EXPECT_EQ(raw.next, group_end);

  FileGroupHeader second;
  ASSERT_TRUE(ReadFileGroupHeader(base, group_end, table_end, &second));
  EXPECT_EQ(second.end, table_end);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = (uint8_t)(value >> (8 * i));
}

TEST(FileTable, OffsetsOutsideTheTableAreRefused) {
  const std::vector<uint8_t> good = MakePackage({SampleGroup()});
  const uint32_t table_end = (uint32_t)good.size();
  FileGroupHeader group;
  ASSERT_TRUE(ReadFileGroupHeader(good.data(), good.data() + 12, table_end, &group));

  for (uint32_t bad_end : {table_end + 1, 12u, 0u, 20u, 0xFFFFFFFFu}) {
    std::vector<uint8_t> package = good;
    PutU32(package, 12, bad_end);
    EXPECT_FALSE(ReadFileGroupHeader(package.data(), package.data() + 12, table_end, &group)) << bad_end;
  }
  // Too little room left for a header.
  EXPECT_FALSE(ReadFileGroupHeader(good.data(), good.data() + table_end - 4, table_end, &group));

  // The last item's stored size reaches past the group end; so does a cut-off item.
  std::vector<uint8_t> package = good;
  ASSERT_TRUE(ReadFileGroupHeader(package.data(), package.data() + 12, table_end, &group));
  const uint8_t* group_end = package.data() + group.end;
  FileTableItem folder, file, raw;
  ASSERT_TRUE(ReadFileTableItem(group.first_item, group_end, &folder));
  ASSERT_TRUE(ReadFileTableItem(folder.next, group_end, &file));
  ASSERT_TRUE(ReadFileTableItem(file.next, group_end, &raw));
  size_t stored_size_at = (size_t)(raw.data - package.data()) - 4;
  for (uint32_t bad_size : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    PutU32(package, stored_size_at, bad_size);
    EXPECT_FALSE(ReadFileTableItem(file.next, group_end, &raw)) << bad_size;
  }
  EXPECT_FALSE(ReadFileTableItem(file.next, raw.data - 10, &raw));
  // A name that does not end inside the group.
  EXPECT_FALSE(ReadFileTableItem(group.first_item, group.first_item + 3, &folder));
}

// The declared size is checked against the stored bytes before anything trusts it: a raw file is its
// bytes, and a zlib stream cannot make more than 1032 bytes of each.
TEST(FileTable, DeclaredSizesTheStoredBytesCannotMakeAreRefused) {
  std::vector<uint8_t> package = MakePackage({SampleGroup()});
  FileGroupHeader group;
  ASSERT_TRUE(ReadFileGroupHeader(package.data(), package.data() + 12, (uint32_t)package.size(), &group));
  const uint8_t* group_end = package.data() + group.end;
  FileTableItem folder, file, raw;
  ASSERT_TRUE(ReadFileTableItem(group.first_item, group_end, &folder));
  ASSERT_TRUE(ReadFileTableItem(folder.next, group_end, &file));
  ASSERT_TRUE(ReadFileTableItem(file.next, group_end, &raw));
  const size_t compressed_size_at = (size_t)(file.data - package.data()) - 16;  // size low, 2 versions, stored
  const size_t raw_size_at = (size_t)(raw.data - package.data()) - 16;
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
    const uint8_t* item = c.at == raw_size_at ? file.next : folder.next;
    item = patched.data() + (item - package.data());
    FileTableItem read;
    EXPECT_EQ(ReadFileTableItem(item, patched.data() + group.end, &read), c.accepted)
        << (c.at == raw_size_at ? "raw " : "compressed ") << c.declared;
  }
}

}  // namespace
