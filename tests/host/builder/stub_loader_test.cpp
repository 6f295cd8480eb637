// What tlvbuild writes, read back by the stub's own package reader and
// settings loader (their host build): every record type lands where the
// project said.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host_ports.h"
#include "package/columns.h"
#include "package/package_reader.h"
#include "package/pointer_array.h"
#include "package/settings_loader.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "package_build.h"
#include "package_decode.h"
#include "project_file.h"
#include "startup/setup_state.h"
#include "test_support.h"

namespace {

class StubLoader : public testing::Test {
 protected:
  void SetUp() override {
    g_setup = SetupState();
    ResetSetupState();
    ClearFakeRegistry();
    SetUserLanguage(7);
    RecordedBoxes().clear();
    ASSERT_TRUE(CreateColumnList());
    g_setup.language_list = CreatePointerArray(10);
    g_setup.folder_macro_paths.Create(5);
  }
  void TearDown() override {
    ReleaseSettings();
    DestroyPointerArray(g_setup.language_list);
    DestroyColumnList();
    std::free(g_setup.settings_buffer);
    g_setup.settings_buffer = nullptr;
  }
};

int CountOf(const PointerArray* array) { return array ? array->count : 0; }

TEST_F(StubLoader, ReadsEveryRecordOfTheFullExample) {
  tlvbuild::Diagnostics diagnostics;
  auto project = tlvbuild::ReadProjectFile(tlvtest::SourceDirectory() + "/examples/full/project.toml", diagnostics);
  ASSERT_TRUE(project) << diagnostics.Format();
  tlvbuild::BuildSummary summary;
  const auto program = tlvbuild::MakeSetupProgram(*project, {}, diagnostics, summary);
  ASSERT_TRUE(program) << diagnostics.Format();

  MemoryFile file{program->data(), program->size()};
  g_setup.own_file = &file;
  ASSERT_TRUE(LoadSettingsBlock());
  EXPECT_TRUE(RecordedBoxes().empty()) << RecordedBoxes()[0].text;  // the checksum held
  EXPECT_EQ(g_setup.settings_record_count, static_cast<int>(tlvbuild::DecodeSetupProgram(*program).records.size()));

  EXPECT_STREQ(g_setup.full_product_name, "Demo Writer 2.5");
  EXPECT_STREQ(g_setup.short_product_name, "DemoWriter");
  EXPECT_STREQ(g_setup.setup_caption, "Demo Writer 2.5 Setup");
  EXPECT_EQ(g_setup.install_flags, project->product.installFlags);
  EXPECT_EQ(g_setup.extra_flags, project->product.extraFlags);
  EXPECT_EQ(g_setup.look_flags, project->product.lookFlags);
  EXPECT_STREQ(g_setup.body_font_face, "Tahoma");
  for (int page = 0; page < 12; ++page) EXPECT_EQ(g_setup.pages[page].enabled != 0, project->pages[page]) << page;

  // German was listed and is the user's language; the texts are in place.
  EXPECT_EQ(g_setup.current_language, 7);
  EXPECT_STREQ(LookupString(128, 1), "&Weiter >");
  EXPECT_STREQ(LookupString(11, 4), "Den &Editor starten");
  ASSERT_NE(FindStringTable(96, 9), nullptr);
  EXPECT_STREQ(FindStringTable(96, 9)->Get(10), "Please restart the computer before you use %s 2.5.");

  EXPECT_STREQ(GetVariable("%DocsFolder%"), "%InstallPath%\\docs");
  EXPECT_STREQ(GetVariable("%UninstallerFileName%"), "remove-demo.exe");
  ASSERT_NE(g_setup.licence_text, nullptr);
  ASSERT_NE(g_setup.readme_text, nullptr);
  EXPECT_STREQ(g_setup.requirement_os, "2000");
  EXPECT_EQ(g_setup.requirement_admin, 1);
  EXPECT_EQ(g_setup.background_window, 1);
  EXPECT_EQ(g_setup.gradient_start, 0x00663300u);
  EXPECT_EQ(g_setup.palette_extra_colour, 0x00008CC8u);

  EXPECT_EQ(g_setup.shortcuts.Count(), 3);
  EXPECT_EQ(g_setup.registry_values.Count(), 5);
  EXPECT_EQ(g_setup.ini_entries.Count(), 2);
  EXPECT_EQ(g_setup.associations.Count(), 1);
  EXPECT_EQ(g_setup.background_texts.Count(), 2);
  EXPECT_EQ(CountOf(g_setup.background_bitmaps), 1);
  EXPECT_EQ(CountOf(g_setup.components), 1);
  // Programs and DLL calls by stage: finish (page 11), installing (page 10), uninstall.
  EXPECT_EQ(g_setup.pages[11].programs.Count(), 1);
  EXPECT_EQ(g_setup.pages[10].dll_calls.Count(), 1);
  EXPECT_EQ(g_setup.uninstall_programs.Count(), 1);
  EXPECT_EQ(g_setup.uninstall_dll_calls.Count(), 1);
}

}  // namespace
