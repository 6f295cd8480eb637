/*
 * Tests the text helpers case by case: copying with spare room, concatenation, bounded searches,
 * replacement, tokenising, percentages, decimal output and number parsing. Heap results go through
 * Take, which copies and frees them, so each case is a single comparison. Search results become
 * offsets through OffsetIn. Most tests are tables whose rows record the edge cases: null and empty
 * input, limits of 0 or past the end, and values that wrap in 32 bits.
 */
#include "base/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"

namespace {

// The text of a new heap string, which it frees; "<null>" for none.
std::string Take(char* text) {
  // Mapping null to "<null>" keeps a null result from passing as an empty string.
  std::string result = text ? text : "<null>";
  FreeMemory(text);
  return result;
}

// Offset of a found position in text, or -1 for none.
int OffsetIn(const char* text, const char* found) { return found ? (int)(found - text) : -1; }

TEST(DuplicateText, CopiesWithZeroedRoomForMore) {
  // "ab" plus room for 3 more characters gives 2 + 3 zeroed bytes after the text, so filling
  // indexes 2 to 4 still leaves a terminator at index 5.
  char* copy = DuplicateText("ab", 3);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "ab");
  copy[2] = copy[3] = copy[4] = 'x';  // the room is writable and still terminated
  EXPECT_STREQ(copy, "abxxx");
  FreeMemory(copy);
  // A null source copies as empty text, while a negative room gives no copy at all.
  EXPECT_EQ(Take(DuplicateText(nullptr, 0)), "");
  EXPECT_EQ(DuplicateText("ab", -1), nullptr);
}

TEST(ConcatenateTexts, SkipsNullParts) {
  EXPECT_EQ(Take(ConcatenateTexts("a", "b")), "ab");
  EXPECT_EQ(Take(ConcatenateTexts(nullptr, "b", nullptr, "d", "e")), "bde");
  EXPECT_EQ(Take(ConcatenateTexts(nullptr, nullptr)), "");
}

TEST(FindText, HonoursLimitAndCase) {
  struct Case {
    const char* text;
    const char* pattern;
    int limit;
    bool exact;
    int expected;
  } cases[] = {
      {"abcabc", "bc", -1, true, 1},
      {"abcabc", "BC", -1, true, -1},
      {"abcabc", "BC", -1, false, 1},
      {"abcabc", "ca", 4, true, 2},  // the last start tried is limit - length
      {"abcabc", "ca", 3, true, -1},
      {"abcabc", "a", 0, true, -1},
      {"ab", "b", 100, true, 1},  // a limit past the end stops at the end
      {"ab", "abc", -1, true, -1},
      {"abc", "", -1, true, -1},
      {"abc", nullptr, -1, true, -1},
      {nullptr, "a", -1, true, -1},
  };
  // A limit of -1 means the whole text. An empty or null pattern, or a null text, finds nothing.
  for (const Case& c : cases) {
    EXPECT_EQ(OffsetIn(c.text, FindText(c.text, c.pattern, c.limit, c.exact)), c.expected)
        << c.text << " / " << c.pattern << " limit " << c.limit;
  }
}

// Backslashes sit at offsets 1 and 3. A limit of 3 lets FindLastChar see offsets 0 to 2 only, and
// a limit of 1 sees offset 0 alone, so no backslash is found. Without exact, 'B' matches the 'b'
// at 2.
TEST(FindChar, FirstAndLastWithinLimit) {
  const char* text = "a\\b\\c";
  struct Case {
    char c;
    int limit;
    bool exact;
    int first;
    int last;
  } cases[] = {
      {'\\', -1, true, 1, 3},
      {'\\', 100, true, 1, 3},
      {'\\', 3, true, 1, 1},  // backward from position 2
      {'\\', 1, true, -1, -1},
      {'\\', 0, true, -1, -1},
      {'B', -1, true, -1, -1},
      {'B', -1, false, 2, 2},
      {'\0', -1, true, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OffsetIn(text, FindChar(text, c.c, c.limit, c.exact)), c.first) << c.c << c.limit;
    EXPECT_EQ(OffsetIn(text, FindLastChar(text, c.c, c.limit, c.exact)), c.last) << c.c << c.limit;
  }
  EXPECT_EQ(FindChar(nullptr, 'a', -1, true), nullptr);
  EXPECT_EQ(FindLastChar(nullptr, 'a', -1, true), nullptr);
}

// Matches are taken left to right and never overlap, and inserted text is not searched again. That
// is why "aaa" with "aa" gives "ba" and a replacement holding its own pattern still ends. A null
// or empty replacement deletes.
TEST(ReplaceAll, ReplacesEveryOccurrenceOnce) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    bool exact;
    const char* expected;
  } cases[] = {
      {"a%X%b%x%", "%x%", "1", false, "a1b1"},
      {"a%X%b%x%", "%x%", "1", true, "a%X%b1"},
      {"aXa", "a", "aa", true, "aaXaa"},  // the replacement holds the pattern and must still end
      {"%", "%", "%%", true, "%%"},
      {"aaa", "aa", "b", true, "ba"},
      {"a-b-c", "-", "", true, "abc"},
      {"a-b-c", "-", nullptr, true, "abc"},
      {"abc", "x", "y", true, "abc"},
      {"abc", "", "y", true, "abc"},
      {"", "a", "b", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Take(ReplaceAll(c.text, c.pattern, c.replacement, c.exact)), c.expected)
        << c.text << " / " << c.pattern;
  }
}

// Items are matched as substrings anywhere in the text.
TEST(ContainsAny, MatchesItemsCaseSensitively) {
  StringList items;
  ASSERT_TRUE(items.Create(5));
  EXPECT_FALSE(ContainsAny("abc", items));
  items.Append("");
  items.Append(nullptr);
  EXPECT_FALSE(ContainsAny("abc", items));  // empty and null items match nothing
  items.Append("foo");
  items.Append("bar");
  EXPECT_TRUE(ContainsAny("xbarx", items));
  EXPECT_FALSE(ContainsAny("xBARx", items));
  EXPECT_FALSE(ContainsAny(nullptr, items));
  items.Destroy();
}

// Unlike strtok, an empty piece is returned between two adjacent delimiters and after a trailing
// one, so "a,,b," gives a, empty, b, empty. A longer delimiter is matched as a whole, and an empty
// one returns the text in one piece.
TEST(NextToken, CutsAtEachDelimiterAndEndsWithNull) {
  struct Case {
    const char* text;
    const char* delimiter;
    std::string expected;  // the pieces, each followed by '|'
  } cases[] = {
      {"a,,b,", ",", "a||b||"},
      {"a::b:c", "::", "a|b:c|"},
      {"abc", "", "abc|"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    char* cursor = nullptr;
    std::string pieces;
    for (char* piece = NextToken(&text[0], c.delimiter, &cursor); piece;
         piece = NextToken(nullptr, c.delimiter, &cursor)) {
      pieces += std::string(piece) + "|";
    }
    EXPECT_EQ(pieces, c.expected) << c.text;
  }
}

// A null cursor argument uses one shared cursor, which calls with their own cursor do not disturb.
TEST(NextToken, SharedAndOwnCursorsAreIndependent) {
  char shared_text[] = "a b";
  char own_text[] = "1 2";
  char* own = nullptr;
  EXPECT_STREQ(NextToken(shared_text, " ", nullptr), "a");
  EXPECT_STREQ(NextToken(own_text, " ", &own), "1");
  EXPECT_STREQ(NextToken(nullptr, " ", nullptr), "b");
  EXPECT_STREQ(NextToken(nullptr, " ", &own), "2");
  EXPECT_EQ(NextToken(nullptr, " ", nullptr), nullptr);
  char empty[] = "";
  EXPECT_EQ(NextToken(empty, " ", &own), nullptr);  // an empty text does not restart
}

// 42949673 × 100 is 4294967300, just past the 32-bit maximum of 4294967295, yet the result is
// still 50. A part larger than the whole is capped at 100.
TEST(PercentOf, StaysExactForSmallSizesAndNeverWrapsForLargeOnes) {
  struct Case {
    uint32_t part, whole, expected;
  } cases[] = {
      {0, 0, 0},           {1, 3, 33},         {3, 3, 100},   {50, 200, 25},
      {200, 100, 100},     // more than the whole counts as all of it
      {42949673, 85899346, 50},  // the first part whose hundredfold wraps in 32 bits
      {4000000000u, 4294967295u, 93}, {4294967295u, 4294967295u, 100}, {4294967295u, 7, 100},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentOf(c.part, c.whole), c.expected) << c.part << "/" << c.whole;
}

// The buffer is prefilled with 'x' so a missing terminator fails STREQ. Twelve bytes hold the ten
// digits of the largest value plus the terminator.
TEST(WriteDecimal, WritesEveryDigitAndReturnsTheEnd) {
  struct Case {
    uint32_t value;
    const char* expected;
  } cases[] = {{0, "0"}, {7, "7"}, {10, "10"}, {1000000, "1000000"}, {4294967295u, "4294967295"}};
  for (const Case& c : cases) {
    char text[12];
    memset(text, 'x', sizeof(text));
    char* end = WriteDecimal(c.value, text);
    EXPECT_STREQ(text, c.expected);
    EXPECT_EQ(end, text + strlen(c.expected)) << c.value;  // at the terminator, ready for a unit
  }
}

// A leading 0x or 0X reads hex, and a leading 0 reads octal, which stops at the first 8 ("078"
// gives 7). Only a plain '-' is taken as a sign: '+', leading spaces and "-0x" give 0, and a value
// past the int32 range wraps.
TEST(ParseNumber, ReadsHexOctalAndDecimal) {
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"0x1F", 31},   {"0X1f", 31}, {"017", 15},  {"0777", 511}, {"078", 7},     {"08", 8},
      {"-12", -12},   {"12ab", 12}, {"", 0},      {"0", 0},      {"0x", 0},      {"0xg", 0},
      {"-", 0},       {"+5", 0},    {" 5", 0},    {"-0x10", 0},  {"abc", 0},     {nullptr, 0},
      {"4294967295", -1},  // wraps rather than overflowing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumber(c.text), c.expected) << (c.text ? c.text : "<null>");
  }
}

}  // namespace
