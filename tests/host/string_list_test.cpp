/*
 * Tests how StringList grows, owns and removes text. Set past the end pads with null items, Append
 * returns the new index and stores a copy, Delete moves later items down, and Clear empties the
 * list while keeping it created, so Append starts again at 0.
 */
#include "base/string_list.h"

#include <gtest/gtest.h>

namespace {

TEST(StringList, SetBeyondEndGrowsWithNullItems) {
  StringList list;
  ASSERT_TRUE(list.Create(5));
  ASSERT_TRUE(list.Set(5, "five"));
  EXPECT_EQ(list.Count(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.Get(i), nullptr) << i;
  EXPECT_STREQ(list.Get(5), "five");
  // Indexes outside 0 to Count()-1 give null rather than failing.
  EXPECT_EQ(list.Get(6), nullptr);
  EXPECT_EQ(list.Get(-1), nullptr);
  ASSERT_TRUE(list.Set(5, "again"));  // the old copy is freed (the leak checker watches)
  EXPECT_STREQ(list.Get(5), "again");
  list.Destroy();
  EXPECT_FALSE(list.IsCreated());
}

TEST(StringList, AppendDeleteAndClear) {
  StringList list;
  ASSERT_TRUE(list.Create(2));
  const char text[] = "a";
  EXPECT_EQ(list.Append(text), 0);
  EXPECT_EQ(list.Append(nullptr), 1);
  EXPECT_EQ(list.Append("c"), 2);
  EXPECT_NE(list.Get(0), text);  // the list keeps its own copy
  list.Delete(1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_STREQ(list.Get(1), "c");
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Append("d"), 0);
  list.Destroy();
}

}  // namespace
