// What tlvbuild writes, read back by the stub's own package reader and
// settings loader (their host build): every record type lands where the
// project said.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/columns.h"
#include "base/pointer_array.h"
#include "base/process_state.h"
#include "host_ports.h"
#include "package/package_reader.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "package_build.h"
#include "package_decode.h"
#include "project_file.h"
#include "test_support.h"

namespace {

// Shares the stub's global state (g_package, g_process) across tests, so each test starts from a
// reset and frees what loading allocated.
class StubLoader : public testing::Test {
 protected:
  void SetUp() override {
    // Resetting comes first so the steps after it work on fresh globals. Language 7 is set as the
    // user's language, which the test later expects the loader to choose. Recorded boxes are
    // cleared so the check after loading sees only this test's boxes.
    ResetProgramState();
    ClearFakeRegistry();
    SetUserLanguage(7);
    RecordedBoxes().clear();
    ASSERT_TRUE(CreateColumnList());
    g_package.language_list = CreatePointerArray(10);
    g_package.folder_macro_paths.Create(5);
  }
  // Settings are released before the language list and column list they were loaded into are
  // destroyed. The buffer is nulled after free so the next test's reset sees no freed pointer.
  void TearDown() override {
    ReleaseSettings();
    DestroyPointerArray(g_package.language_list);
    DestroyColumnList();
    std::free(g_package.settings_buffer);
    g_package.settings_buffer = nullptr;
  }
};

// Background bitmaps and components are pointers that stay null when a package has none; null
// counts as zero.
int CountOf(const PointerArray* array) { return array ? array->count : 0; }

// Builds the full example in memory with default options, then loads it through the stub's own
// settings loader as if the stub were reading its own file.
TEST_F(StubLoader, ReadsEveryRecordOfTheFullExample) {
  tlvbuild::Diagnostics diagnostics;
  auto project = tlvbuild::ReadProjectFile(tlvtest::SourceDirectory() + "/examples/full/project.toml", diagnostics);
  ASSERT_TRUE(project) << diagnostics.Format();
  tlvbuild::BuildSummary summary;
  const auto program = tlvbuild::MakeSetupProgram(*project, {}, diagnostics, summary);
  ASSERT_TRUE(program) << diagnostics.Format();

  // file lives on the stack and g_process.own_file points at it, so it must outlive every loader
  // call in this test.
  MemoryFile file{program->data(), program->size()};
  g_process.own_file = &file;
  ASSERT_TRUE(LoadSettingsBlock());
  // gtest evaluates the streamed text only on failure, that is, only when at least one box exists,
  // so indexing [0] is reached only then.
  EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes()[0].text;  // the checksum held
  EXPECT_EQ(g_package.settings_record_count, static_cast<int>(tlvbuild::DecodeSetupProgram(*program).records.size()));

  EXPECT_STREQ(g_package.full_product_name, "Demo Writer 2.5");
  EXPECT_STREQ(g_package.short_product_name, "DemoWriter");
  EXPECT_STREQ(g_package.setup_caption, "Demo Writer 2.5 Setup");
  EXPECT_EQ(g_package.install_flags, project->product.installFlags);
  EXPECT_EQ(g_package.extra_flags, project->product.extraFlags);
  EXPECT_EQ(g_package.look_flags, project->product.lookFlags);
  EXPECT_STREQ(g_package.body_font_face, "Tahoma");
  // Pages 0 to 11 are compared one by one with the project's page switches.
  for (int page = 0; page < 12; ++page) EXPECT_EQ(g_package.pages[page].enabled != 0, project->pages[page]) << page;

  // German was listed and is the user's language; the texts are in place.
  EXPECT_EQ(g_package.current_language, 7);
  // Table 128 holds the buttons; index 1 is the one the text table tests override as "next".
  EXPECT_STREQ(LookupString(128, 1), "&Weiter >");
  EXPECT_STREQ(LookupString(11, 4), "Den &Editor starten");
  ASSERT_NE(FindStringTable(96, 9), nullptr);
  // With German current, the English table 96 can still be found by its language.
  EXPECT_STREQ(FindStringTable(96, 9)->Get(10), "Please restart the computer before you use %s 2.5.");

  EXPECT_STREQ(GetVariable("%DocsFolder%"), "%InstallPath%\\docs");
  EXPECT_STREQ(GetVariable("%UninstallerFileName%"), "remove-demo.exe");
  ASSERT_NE(g_package.licence_text, nullptr);
  ASSERT_NE(g_package.readme_text, nullptr);
  EXPECT_STREQ(g_package.requirement_os, "2000");
  EXPECT_EQ(g_package.requirement_admin, 1);
  EXPECT_EQ(g_package.background_window, 1);
  EXPECT_EQ(g_package.gradient_start, 0x00663300u);
  EXPECT_EQ(g_package.palette_extra_colour, 0x00008CC8u);

  EXPECT_EQ(g_package.shortcuts.Count(), 3);
  // The project's five, then the Add/Remove Programs entry's six that need no [branding].
  ASSERT_EQ(g_package.registry_values.Count(), 11);
  // Index 10 is the last of the 11 values, the final one of the Add/Remove Programs entry.
  EXPECT_STREQ(g_package.registry_values.Get(10), "2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\DemoWriter,NoRepair,4,1");
  EXPECT_EQ(g_package.ini_entries.Count(), 2);
  EXPECT_EQ(g_package.associations.Count(), 1);
  EXPECT_EQ(g_package.background_texts.Count(), 2);
  EXPECT_EQ(CountOf(g_package.background_bitmaps), 1);
  EXPECT_EQ(CountOf(g_package.components), 1);
  // Programs and DLL calls by stage: finish (page 11), installing (page 10), uninstall.
  EXPECT_EQ(g_package.pages[11].programs.Count(), 1);
  EXPECT_EQ(g_package.pages[10].dll_calls.Count(), 1);
  EXPECT_EQ(g_package.uninstall_programs.Count(), 1);
  EXPECT_EQ(g_package.uninstall_dll_calls.Count(), 1);
}

}  // namespace
