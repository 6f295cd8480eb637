// The texts of a package: the built-in English and German texts are
// complete and fit what the setup program passes into their placeholders;
// overrides and added languages are checked the same way.
#include <gtest/gtest.h>

#include <set>

#include "embedded_data.h"
#include "placeholders.h"
#include "project_file.h"
#include "test_support.h"
#include "text_catalogue.h"
#include "text_tables.h"

namespace {

using tlvbuild::Diagnostics;

const char kHeader[] =
    "name = \"Demo Writer 1.0\"\n"
    "short_name = \"DemoWriter\"\n"
    "install_path = '<ProgramFiles>\\Demo Writer'\n";

// One placeholder case: the message text, the values the program passes (named by what they are),
// and whether the check must accept it.
struct PlaceholderCase {
  const char* text;
  std::vector<const char*> values;
  bool ok;
};

TEST(Placeholders, MustMatchTheValuesTheProgramPasses) {
  const std::vector<PlaceholderCase> cases = {
      {"File '%s' is in use", {"file"}, true},
      {"Error opening '%s'. %sContinue?", {"file", "error text"}, true},
      {"File '%-40.30s' 100%% done", {"file"}, true},
      {"File '%hs'", {"file"}, true},
      {"File '%s' and '%s'", {"file"}, false},   // reads a value that is not there
      {"No file named", {"file"}, false},        // the value is lost
      {"File number %d", {"file"}, false},       // text read as a number
      {"File '%ls'", {"file"}, false},           // read as a wide string
      {"File '%S'", {"file"}, false},
      {"50% of '%s'", {"file"}, false},          // "% o" starts no placeholder
      {"Done: 100%", {}, true},                  // shown as it stands
      {"Restart %s now?", {}, false},            // would show "%s"
      {"100%% sure?", {}, false},                // would show "%%"
  };
  // A rejected text must always come with a suggested fix, not just a problem.
  for (const PlaceholderCase& test : cases) {
    const tlvbuild::PlaceholderCheck check = tlvbuild::CheckMessagePlaceholders(test.text, test.values);
    EXPECT_EQ(check.ok, test.ok) << test.text << ": " << check.problem;
    if (!check.ok) {
      EXPECT_FALSE(check.fix.empty()) << test.text;
    }
  }
}

// Parses the text as the folder's project and builds its text tables. A failed parse gives an
// empty list, with the reason in diagnostics.
std::vector<tlvbuild::LocalizedText> TablesOf(const std::string& text, Diagnostics& diagnostics,
                                              const tlvtest::ScratchFolder& folder) {
  auto project = tlvtest::ParseProject(folder, text, diagnostics);
  if (!project) return {};
  return tlvbuild::BuildTextTables(*project, diagnostics);
}

// Linear search by language, table and index. It returns null when absent, so a lookup that may
// fail is asserted non-null before use.
const tlvbuild::LocalizedText* Find(const std::vector<tlvbuild::LocalizedText>& texts, std::uint16_t language,
                                    std::uint8_t table, std::uint8_t index) {
  for (const auto& text : texts) {
    if (text.language == language && text.table == table && text.index == index) return &text;
  }
  return nullptr;
}

TEST(TextTables, BuiltInEnglishAndGermanAreCompleteAndFitThePlaceholders) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  // Every page on, so that every table is written.
  const auto texts = TablesOf(std::string(kHeader) +
                                  "[languages]\nlist = [\"en\", \"de\"]\n[wizard]\nlicence_file = 'l.txt'\n"
                                  "readme_file = 'r.txt'\n[wizard.pages]\nshortcuts = true\n",
                              diagnostics, folder);
  ASSERT_TRUE(diagnostics.empty()) << diagnostics.Format();
  // Languages 9 and 7 are the Windows primary language IDs for English and German. Every slot that
  // TextSlots lists must exist for both, and slots in message tables must also fit the values the
  // program passes.
  for (std::uint16_t language : {9, 7}) {
    for (const tlvbuild::TextSlot& slot : tlvbuild::TextSlots()) {
      const auto* text = Find(texts, language, slot.table, slot.index);
      ASSERT_NE(text, nullptr) << language << " lacks " << int(slot.table) << "." << slot.name;
      if (tlvbuild::IsMessageTable(slot.table)) {
        const auto check = tlvbuild::CheckMessagePlaceholders(text->text, slot.values);
        EXPECT_TRUE(check.ok) << language << " " << slot.name << ": " << check.problem;
      }
    }
  }
  // Product names are filled in, German is in code page 1252.
  EXPECT_EQ(Find(texts, 9, 1, 1)->text, "Welcome to the Demo Writer 1.0 Setup program");
  // 0xFC is the code page 1252 byte for the umlaut. The literal is split so that "c" is not read
  // as a further hex digit of the escape.
  EXPECT_EQ(Find(texts, 7, 128, 0)->text, "< &Zur\xFC" "ck");
  // The texts the program's English wording is fixed for.
  EXPECT_EQ(Find(texts, 9, 112, 30)->text, "Error creating the association for '%s'. Continue?");
  EXPECT_EQ(Find(texts, 9, 128, 7)->text, "&Browse...");
}

TEST(TextTables, LeaveOutPagesTheWizardNeverShows) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  // With the uninstaller off and no licence, readme or shortcuts pages, only these eight tables
  // are written.
  const auto texts = TablesOf(std::string(kHeader) + "uninstaller = false\n", diagnostics, folder);
  ASSERT_TRUE(diagnostics.empty()) << diagnostics.Format();
  std::set<int> tables;
  for (const auto& text : texts) tables.insert(text.table);
  EXPECT_EQ(tables, (std::set<int>{1, 6, 9, 10, 11, 96, 112, 128}));
}

TEST(TextTables, OverridesReplaceTextsPerLanguageAndAreChecked) {
  tlvtest::ScratchFolder folder;
  Diagnostics diagnostics;
  const auto texts = TablesOf(std::string(kHeader) +
                                  "[languages]\nlist = [\"en\", \"de\"]\n"
                                  "[texts.de.buttons]\nnext = \"&Vorwärts >\"\n"
                                  "[texts.en.messages]\nfile_in_use = \"'%s' is busy.\"\n",
                              diagnostics, folder);
  ASSERT_TRUE(diagnostics.empty()) << diagnostics.Format();
  // The UTF-8 umlaut in the override becomes the single byte 0xE4 in code page 1252. The override
  // reaches German only, so English keeps its built-in "&Next >".
  EXPECT_EQ(Find(texts, 7, 128, 1)->text, "&Vorw\xE4rts >");
  EXPECT_EQ(Find(texts, 9, 128, 1)->text, "&Next >");
  EXPECT_EQ(Find(texts, 9, 96, 7)->text, "'%s' is busy.");

  Diagnostics bad;
  TablesOf(std::string(kHeader) + "[texts.en.messages]\nfile_in_use = \"'%s' is busy (%s).\"\n", bad, folder);
  ASSERT_EQ(bad.size(), 1u) << bad.Format();
  EXPECT_EQ(bad.list()[0].where.line, 5);
  EXPECT_NE(bad.list()[0].problem.find("2 placeholders but the installer passes 1 value (the file)"),
            std::string::npos)
      << bad.Format();
}

TEST(TextTables, AddedLanguagesNeedEveryText) {
  tlvtest::ScratchFolder folder;
  // A French file made from the English one, with one text missing.
  Diagnostics diagnostics;
  // fr.toml holds only buttons.next. Exactly one diagnostic comes back, naming language.caption as
  // lacking.
  folder.Write("fr.toml", "[buttons]\nnext = \"&Suivant >\"\n");
  TablesOf(std::string(kHeader) + "[languages]\nlist = [\"fr\"]\nfiles = { fr = \"fr.toml\" }\n", diagnostics, folder);
  ASSERT_EQ(diagnostics.size(), 1u) << diagnostics.Format();
  EXPECT_NE(diagnostics.list()[0].problem.find("the texts of \"fr\" lack language.caption"), std::string::npos)
      << diagnostics.Format();

  Diagnostics none;
  // fr has no file and no built-in texts, so one "no texts" diagnostic is reported instead of a
  // list of missing ones.
  TablesOf(std::string(kHeader) + "[languages]\nlist = [\"fr\"]\n", none, folder);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_NE(none.list()[0].problem.find("no texts for \"fr\""), std::string::npos);
}

TEST(TextTables, AddedLanguageFromACompleteFileUsesItsCodePage) {
  tlvtest::ScratchFolder folder;
  // Russian: the English texts with a Cyrillic title, in code page 1251.
  std::string texts = tlvbuild::FindBuiltInTexts("en");
  const std::string title = "title = \"Welcome to the %ProductName% Setup program\"";
  texts.replace(texts.find(title), title.size(), "title = \"\xD0\x94\xD0\xBE\xD0\xB1\xD1\x80\xD0\xBE\"");
  folder.Write("ru.toml", texts);
  Diagnostics diagnostics;
  const auto tables =
      TablesOf(std::string(kHeader) + "[languages]\nlist = [\"ru\"]\nfiles = { ru = \"ru.toml\" }\n", diagnostics, folder);
  ASSERT_TRUE(diagnostics.empty()) << diagnostics.Format();
  // Language 25 is the Windows primary language ID for Russian. The title's 10 UTF-8 bytes become
  // 5 single bytes in code page 1251.
  EXPECT_EQ(Find(tables, 25, 1, 1)->text, "\xC4\xEE\xE1\xF0\xEE");
}

}  // namespace
