// Languages and string tables: the choice of the current language and lookups without fallback.
#include "package/string_tables.h"

#include "settings_test_support.h"

namespace {

// Each case rebuilds the fixture with TearDown and SetUp, so the language list and current
// language of one case cannot leak into the next.
TEST_F(SettingsTest, LanguageChoiceFollowsTheUserWhenAsked) {
  struct Case {
    bool auto_select;
    uint16_t user;
    std::vector<uint16_t> listed;
    int chosen;
  } cases[] = {
      {true, 7, {9, 7, 10}, 7},
      {true, 12, {9, 7, 10}, 9},   // the user's language is not listed: the first one
      {false, 7, {10, 7, 9}, 10},  // no auto-select: the first one, whatever the user speaks
      {true, 0, {0}, 0},
      {true, 97, {5, 97}, 97},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    SetUserLanguage(c.user);
    tlv::SettingsStream s;
    s.AddLanguageList(c.auto_select, c.listed);
    Load(s);
    // The user id is streamed with a failure, since it identifies the case.
    EXPECT_EQ(g_package.current_language, c.chosen) << c.user;
    EXPECT_EQ(ListedLanguages(), std::vector<int>(c.listed.begin(), c.listed.end())) << c.user;
  }
}

TEST_F(SettingsTest, LanguageListWithAnOddByteKeepsItsWholeIds) {
  tlv::SettingsStream s;
  s.AddRawRecord(6, {0, 10, 0, 7});
  Load(s);
  EXPECT_EQ(ListedLanguages(), std::vector<int>{10});
  EXPECT_EQ(g_package.current_language, 10);
}

// The user language is the fixture's 9, so lookups read the language-9 tables. The macro in the
// caption is expanded through the fixture's Windows path.
TEST_F(SettingsTest, LookupsUseTheCurrentLanguageWithoutFallback) {
  tlv::SettingsStream s;
  s.AddLocalizedString(7, 1, 2, "Willkommen");
  s.AddLocalizedString(9, kMessageTable, 20, "Twenty");
  s.AddLocalizedString(9, 12, 0, "Caption in <Windows>");
  Load(s);

  EXPECT_EQ(LookupString(1, 2), nullptr) << "English has no such text";
  EXPECT_STREQ(LookupString(kMessageTable, 20), "Twenty");
  EXPECT_EQ(LookupString(kMessageTable, 19), nullptr);
  EXPECT_EQ(LookupString(kMessageTable, 21), nullptr);
  EXPECT_STREQ(LookupString(12, 0), "Caption in C:\\WINDOWS");
  // Table numbers below 0 or from 13 up find nothing instead of indexing out of range.
  for (int table : {-1, 13, 95, 200}) EXPECT_EQ(LookupString(table, 0), nullptr) << table;

  // Changing current_language alone switches every lookup, with no reload.
  g_package.current_language = 7;
  EXPECT_STREQ(LookupString(1, 2), "Willkommen");
  EXPECT_EQ(LookupString(kMessageTable, 20), nullptr);
  // Language 98 has no strings, and a lookup there gives null instead of falling back to 9.
  g_package.current_language = 98;
  EXPECT_EQ(LookupString(1, 2), nullptr);
}

}  // namespace
