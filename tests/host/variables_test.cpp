// %Name% variables and the replacement of <Folder> macros by their resolved paths.
#include "package/variables.h"

#include "base/memory.h"
#include "package/folder_macros.h"
#include "settings_test_support.h"

namespace {

// Hands back the expansion as a std::string and releases the buffer ExpandVariables returned. A
// null result becomes the text "<null>", so a failed call shows up as a plain mismatch in the
// assertion instead of building a string from a null pointer.
std::string Expand(const char* text) {
  char* expanded = ExpandVariables(text);
  std::string result = expanded ? expanded : "<null>";
  FreeMemory(expanded);
  return result;
}

// Same pattern as Expand, for ReplaceFolderMacros: copy the text, free the returned buffer, and
// turn a null result into "<null>".
std::string ReplaceMacros(const char* text) {
  char* replaced = ReplaceFolderMacros(text);
  std::string result = replaced ? replaced : "<null>";
  FreeMemory(replaced);
  return result;
}

TEST_F(SettingsTest, FirstDefinitionOfANameCounts) {
  tlv::SettingsStream s;
  s.AddVariable("%InstallPath%", "first");
  // This name differs from the first only in letter case, so it is a duplicate: lookup ignores
  // case, and the first definition in the table answers.
  s.AddVariable("%INSTALLPATH%", "second");
  Load(s);
  EXPECT_STREQ(GetVariable("%installpath%"), "first");
  EXPECT_EQ(GetVariable("%Missing%"), nullptr);
  EXPECT_EQ(GetVariable("InstallPath"), nullptr) << "the percent signs are part of the name";

  // SetVariable changes only the first matching slot, index 0, and leaves the duplicate at index 1
  // untouched. A name not yet in the table is appended, which brings the count from 2 to 3.
  ASSERT_TRUE(SetVariable("%InstallPath%", "changed"));
  EXPECT_STREQ(g_package.variable_values.Get(0), "changed");
  EXPECT_STREQ(g_package.variable_values.Get(1), "second");
  ASSERT_TRUE(SetVariable("%ShortcutsGroup%", "Demo"));
  EXPECT_EQ(g_package.variable_names.Count(), 3);
  EXPECT_STREQ(GetVariable("%ShortcutsGroup%"), "Demo");
  // Expansion matches names without regard to case and leaves a name with no definition, here
  // %Undefined%, exactly as written.
  EXPECT_EQ(Expand("%installpath%\\x %SHORTCUTSGROUP% %Undefined%"), "changed\\x Demo %Undefined%");
}

// One expansion replaces the names in table order: a name that an earlier variable's value brings in
// stays, one that a later variable's value brings in is replaced.
TEST_F(SettingsTest, ExpansionWalksTheTableOnce) {
  tlv::SettingsStream s;
  s.AddVariable("%B%", "b");
  s.AddVariable("%A%", "[%B%|%C%]");
  s.AddVariable("%C%", "c");
  Load(s);
  // Trace: the input "%A%" meets %B% first, which does not occur in it yet. %A% then brings in
  // "[%B%|%C%]". %C% comes later in the table and becomes "c", while %B% stays because its turn
  // has passed.
  EXPECT_EQ(Expand("%A%"), "[%B%|c]");
  // Settling rewrites the stored values themselves, so afterwards a single expansion of %A%
  // already yields the fully replaced text.
  SettleVariables();
  EXPECT_STREQ(GetVariable("%A%"), "[b|c]");
  EXPECT_EQ(Expand("%A%"), "[b|c]");
}

// Values that hold their own name, directly or through another, never settle: expansion and settling
// end all the same, and no value grows beyond any path length.
TEST_F(SettingsTest, ValuesHoldingTheirOwnNameDoNotHang) {
  tlv::SettingsStream s;
  s.AddVariable("%Self%", "x%Self%");
  s.AddVariable("%Twice%", "%Twice%%Twice%%Twice%%Twice%");
  s.AddVariable("%Ping%", "%Pong%");
  s.AddVariable("%Pong%", "%Ping%");
  s.AddVariable("%Plain%", "<%Self%>");
  Load(s);
  // One expansion replaces each occurrence once and does not rescan what it put in, so "%Self%"
  // becomes "x%Self%" and stops there.
  EXPECT_EQ(Expand("%Self%"), "x%Self%");
  EXPECT_EQ(Expand("%Twice%"), "%Twice%%Twice%%Twice%%Twice%");
  // Settling repeats expansion on the stored values, and for self-referencing ones it has to stop
  // on its own. The checks only demand at least two rounds (the "xx%Self%" tail) and a bound of
  // 32767 characters for the fourfold %Twice%.
  SettleVariables();
  std::string self = GetVariable("%Self%");
  EXPECT_EQ(self.substr(self.size() - 8), "xx%Self%");
  EXPECT_LE(strlen(GetVariable("%Twice%")), 32767u);
  // Ping and Pong only trade each other's names, so whatever they settle to contains no character
  // outside those names.
  EXPECT_EQ(std::string(GetVariable("%Ping%")).find_first_not_of("%PingPo"), std::string::npos);
  EXPECT_EQ(std::string(GetVariable("%Plain%")).substr(0, 3), "<xx");
}

TEST_F(SettingsTest, FolderMacrosAreReplacedWithoutRegardToCase) {
  // The fixture's resolved paths are matched for any letter case of the macro name, here three
  // spellings in one string.
  EXPECT_EQ(ReplaceMacros("<programfiles>\\A;<WINDOWS>;<ProgramFiles>"),
            "C:\\Program Files\\A;C:\\WINDOWS;C:\\Program Files");
  // A known macro without a resolved path and an unknown name both pass through unchanged.
  EXPECT_EQ(ReplaceMacros("<Fonts> stays while unresolved; <NoSuchMacro> too"),
            "<Fonts> stays while unresolved; <NoSuchMacro> too");
}

// Every name stands for the path at its own place in the table.
TEST_F(SettingsTest, EveryMacroNameHasItsPlaceInTheTable) {
  const char* names[kFolderMacroCount] = {"AppData",
                                          "CommonAppData",
                                          "CommonDesktop",
                                          "CommonFavorites",
                                          "CommonFiles",
                                          "CommonPrograms",
                                          "CommonStartMenu",
                                          "CommonStartup",
                                          "CommonTemplates",
                                          "Desktop",
                                          "IE",
                                          "Favorites",
                                          "Fonts",
                                          "MSAccess",
                                          "NetHood",
                                          "Documents",
                                          "ProgramFiles",
                                          "Programs",
                                          "QuickLaunch",
                                          "SentTo",
                                          "StartMenu",
                                          "StartUp",
                                          "System",
                                          "Temp",
                                          "Template",
                                          "Windows",
                                          "UserProfile",
                                          "AllUsers",
                                          "CommonDocuments",
                                          "CommonPictures",
                                          "CommonMusic",
                                          "CommonVideo",
                                          "Pictures",
                                          "Music",
                                          "Video"};
  std::string text, expected;
  // Path i is set to "P" followed by i, and the i-th name is appended as "<name>|", so the
  // expected text is "P0|P1|...". Two names swapped in the table would show up as two swapped
  // numbers.
  for (int macro = 0; macro < kFolderMacroCount; ++macro) {
    g_package.folder_macro_paths.Set(macro, ("P" + std::to_string(macro)).c_str());
    text += std::string("<") + names[macro] + ">|";
    expected += "P" + std::to_string(macro) + "|";
  }
  EXPECT_EQ(ReplaceMacros(text.c_str()), expected);
}

}  // namespace
