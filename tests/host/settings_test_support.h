// A setup state ready for settings records, as start-up leaves it, with folder macros resolved to fixed
// host paths; and a description of everything the records fill, to show that a record changed nothing.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/columns.h"
#include "base/pointer_array.h"
#include "host_ports.h"
#include "package/background_records.h"
#include "package/components.h"
#include "package/folder_macros.h"
#include "package/package_format.h"
#include "package/package_state.h"
#include "package/settings_loader.h"
#include "package/settings_release.h"
#include "settings_stream.h"

// Where the fixture's folder macros point.
const char kProgramFilesPath[] = "C:\\Program Files";
// The fixture maps the Windows folder macro to this path, so a looked-up "<Windows>" reads
// "C:\WINDOWS".
const char kWindowsPath[] = "C:\\WINDOWS";
const char kDesktopPath[] = "C:\\Users\\me\\Desktop";

// Each test starts from process-start globals with a column list, an empty language list and three
// folder macros set. Tests that need several fresh states call TearDown and SetUp themselves.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes first because it resets globals without freeing anything. Whatever the previous
    // test allocated must already have been released by TearDown.
    ResetProgramState();
    ClearFakeRegistry();
    // The user-language fake is a static that earlier tests may have changed, so it is put back to
    // 9 here.
    SetUserLanguage(9);
    // A failed assertion here ends SetUp, and the test body does not run.
    ASSERT_TRUE(CreateColumnList());
    g_package.language_list = CreatePointerArray(10);
    g_package.folder_macro_paths.Create(5);
    // Fixed paths make the macro expansion in lookups predictable across hosts.
    g_package.folder_macro_paths.Set(kProgramFilesMacro, kProgramFilesPath);
    g_package.folder_macro_paths.Set(kWindowsMacro, kWindowsPath);
    g_package.folder_macro_paths.Set(kDesktopMacro, kDesktopPath);
  }

  void TearDown() override {
    // Settings are released while the language and column lists they belong to still exist.
    ReleaseSettings();
    DestroyPointerArray(g_package.language_list);
    DestroyColumnList();
  }

  // Hands every record of the stream to the loader. The stream stays, as the settings buffer does.
  void Load(const tlv::SettingsStream& settings) {
    // Finish builds the record bytes. A malformed stream fails the test with the stream's own
    // error text.
    tlv::SettingsStreamResult result = settings.Finish();
    ASSERT_TRUE(result.ok()) << result.error;
    // The bytes are stored in the fixture before walking, so the pointer handed to the loader
    // refers to data the fixture owns until the test ends.
    streams_.push_back(result.bytes);
    WalkSettingsRecords(streams_.back().data());
  }

  // One entry per Load, kept until the fixture is destroyed.
  std::vector<tlv::Bytes> streams_;
};

// The language ids of the language list, in order.
inline std::vector<int> ListedLanguages() {
  // The list stores each id cast into a pointer slot. A missing list gives an empty result.
  std::vector<int> ids;
  for (int i = 0; g_package.language_list && i < g_package.language_list->count; ++i) {
    ids.push_back((int)(intptr_t)g_package.language_list->items[i]);
  }
  return ids;
}

// Each item is printed with its index, and a null is printed as "<null>", so an empty string and a
// null item read differently.
inline void DescribeList(std::ostringstream& out, const char* name, const StringList& list) {
  for (int i = 0; i < list.Count(); ++i) {
    out << name << "[" << i << "]=" << (list.Get(i) ? list.Get(i) : "<null>") << "\n";
  }
}

inline void DescribeText(std::ostringstream& out, const char* name, const char* text) {
  out << name << "=" << (text ? text : "<null>") << "\n";
}

// Every value the settings records fill, as text.
inline std::string DescribeSettings() {
  std::ostringstream out;
  const PackageState& s = g_package;
  // The page count is fixed at 13 here, so every page is described even when no record touched it.
  for (int page = 0; page < 13; ++page) {
    out << "page " << page << " " << (int)s.pages[page].enabled << " " << s.pages[page].template_id
        << "\n";
    DescribeList(out, "programs", s.pages[page].programs);
    DescribeList(out, "dll calls", s.pages[page].dll_calls);
  }
  for (int table = 0; table < kStringTableCount; ++table) {
    for (int language = 0; language < kPrimaryLanguageCount; ++language) {
      std::string name = "table " + std::to_string(table) + "/" + std::to_string(language);
      DescribeList(out, name.c_str(), s.string_tables[table][language]);
    }
  }
  DescribeList(out, "variable names", s.variable_names);
  DescribeList(out, "variable values", s.variable_values);
  DescribeList(out, "before programs", s.before_install_programs);
  DescribeList(out, "before dll calls", s.before_install_dll_calls);
  DescribeList(out, "uninstall programs", s.uninstall_programs);
  DescribeList(out, "uninstall dll calls", s.uninstall_dll_calls);
  DescribeList(out, "shortcuts", s.shortcuts);
  DescribeList(out, "registry", s.registry_values);
  DescribeList(out, "ini", s.ini_entries);
  DescribeList(out, "associations", s.associations);
  DescribeList(out, "background texts", s.background_texts);
  // Only whether a bitmap exists is printed, not its address, so two descriptions of the same
  // state compare equal.
  for (int i = 0; s.background_bitmaps && i < s.background_bitmaps->count; ++i) {
    const BackgroundBitmap* item = (const BackgroundBitmap*)s.background_bitmaps->items[i];
    out << "bitmap " << (item->bitmap != nullptr) << " " << item->placement << "\n";
  }
  for (int i = 0; s.components && i < s.components->count; ++i) {
    const Component* item = (const Component*)s.components->items[i];
    out << "component " << item->name << " " << (int)item->selected << "\n";
    DescribeList(out, "conditions", item->conditions);
  }
  for (int language : ListedLanguages()) out << "language " << language << "\n";
  DescribeText(out, "caption", s.setup_caption);
  DescribeText(out, "full name", s.full_product_name);
  DescribeText(out, "short name", s.short_product_name);
  DescribeText(out, "os", s.requirement_os);
  DescribeText(out, "directx", s.requirement_directx);
  DescribeText(out, "browser", s.requirement_browser);
  DescribeText(out, "access", s.requirement_access);
  DescribeText(out, "licence", s.licence_text);
  DescribeText(out, "readme", s.readme_text);
  DescribeText(out, "program 1", s.after_install_programs[0]);
  DescribeText(out, "program 2", s.after_install_programs[1]);
  DescribeText(out, "body face", s.body_font_face);
  DescribeText(out, "title face", s.title_font_face);
  // std::hex stays in force for the rest of the stream, so the numbers here and in the shortcut
  // flags below are printed in hex.
  out << std::hex << "admin " << (int)s.requirement_admin << " launch " << (int)s.launch_after_install[0]
      << (int)s.launch_after_install[1] << " set " << s.dialog_set << " background "
      << (int)s.background_window << " gradient " << s.gradient_start << " " << s.gradient_end
      << " palette " << s.palette_extra_colour << " fonts " << s.body_font_colour << " "
      << s.title_font_colour << " colours " << s.page_body_colour << " " << s.frame_colour << " "
      << s.header_colour << " flags " << (int)s.look_flags << " " << (int)s.install_flags << " "
      << (int)s.extra_flags << " check " << s.integrity_check << " language " << s.current_language
      << " shortcuts";
  // Each of the three shortcut kinds is printed as two digits, first its has flag and then its
  // create flag.
  for (int kind = 0; kind < 3; ++kind)
    out << " " << (int)s.has_shortcuts[kind] << (int)s.create_shortcuts[kind];
  out << "\n";
  return out.str();
}
