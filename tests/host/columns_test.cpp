/*
 * Checks SplitColumns, which cuts a line at commas into a fixed table of kColumnCount columns that
 * GetColumn reads back. In plain mode the cuts fall at every comma. In quoted mode each column is
 * the text between a pair of quotes, and text before or after the quotes is dropped. The fixture
 * creates the column list before each test and destroys it after. Each split replaces every column
 * of the split before it.
 */
#include "base/columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SplitColumnsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateColumnList()); }
  void TearDown() override { DestroyColumnList(); }

  // All columns of a split; every column past the expected ones must be empty.
  static std::vector<std::string> Split(const char* text, bool quoted) {
    SplitColumns(text, quoted);
    std::vector<std::string> columns;
    for (int i = 0; i < kColumnCount; ++i) columns.push_back(GetColumn(i));
    return columns;
  }
  // Pads with empty strings up to kColumnCount, so a short expected list compares whole against
  // Split's result.
  static std::vector<std::string> Padded(std::vector<std::string> columns) {
    columns.resize(kColumnCount);
    return columns;
  }
};

TEST_F(SplitColumnsTest, SplitsAtEveryComma) {
  struct Case {
    const char* text;
    bool quoted;
    std::vector<std::string> expected;
  } cases[] = {
      {"a,b,c", false, {"a", "b", "c"}},
      {"a,,c,", false, {"a", "", "c"}},
      {" a , b", false, {" a ", " b"}},  // no trimming
      {"\"a\",b", false, {"\"a\"", "b"}},
      {"", false, {}},
      {"\"x,y\",b,c", true, {"x,y", "b", "c"}},
      {"lead\"x\" tail,b", true, {"x", "b"}},
      {"\"\",b", true, {"", "b"}},
      {"\"x,y", true, {"x,y"}},     // no closing quote: to the end
      {"\"x\" tail", true, {"x"}},  // no comma after the quote: nothing more
      {"a,b", true, {}},            // no quote at all: every column empty
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text, c.quoted), Padded(c.expected)) << c.text;
}

TEST_F(SplitColumnsTest, IgnoresTextAfterTheLastColumn) {
  std::vector<std::string> expected;
  for (int i = 0; i < kColumnCount; ++i) expected.push_back(std::to_string(i));
  // Expected holds only the first kColumnCount values: the values past the last column are dropped
  // rather than appended to it.
  EXPECT_EQ(Split("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16", false), expected);
  expected[0] = "q";
  // Once the first column has been quoted, the later ones still come out as the bare numbers
  // between plain commas.
  EXPECT_EQ(Split("\"q\",1,2,3,4,5,6,7,8,9,10,11,12,13,14,15", true), expected);
}

TEST_F(SplitColumnsTest, NextSplitOverwritesAndSourceStaysIntact) {
  Split("a,b,c", false);
  const char text[] = "x,y";
  EXPECT_EQ(Split(text, false), Padded({"x", "y"}));
  EXPECT_STREQ(text, "x,y");
  // An index above or below the table gives an empty string instead of failing.
  EXPECT_STREQ(GetColumn(kColumnCount), "");
  EXPECT_STREQ(GetColumn(-1), "");
}

}  // namespace
