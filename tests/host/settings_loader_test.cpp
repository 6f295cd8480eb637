// The settings loader over record streams made by the package writer: every record type field by field,
// the defaults, records that replace or append, unusual order, and records that are cut short.
#include <cstring>

#include "package/column_records.h"
#include "package/settings_records.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "settings_test_support.h"

namespace {

// The number FindRootByName gives for "HKLM".
const uint32_t kLocalMachine = 0x80000002;

// A product record with every field set away from its default, so the effect of each field can be
// seen. Font colours are written low byte first and come out reversed, so "Arial,0x112233" gives a
// body colour of 0x332211, while the frame and header colours are stored as given.
tlv::ProductRecord FullProduct() {
  tlv::ProductRecord product;
  product.shortName = "Demo";
  product.fullName = "Demo 1.0";
  product.bodyFont = "Arial,0x112233";
  product.pageBodyColour = tlv::kSystemWindowColour;
  product.frameColour = 0x00563412;
  product.titleFont = ",0xFF0000";  // no face: Tahoma
  product.headerBandColour = 0x00EFCDAB;
  product.lookFlags = tlv::kLookWelcomeBodyInHeaderColour;
  product.previousInstallLookup = "hklm,Software\\Demo,Path";
  product.afterInstallProgram1 = "<Windows>\\notepad.exe";
  product.afterInstallProgram2 = "";
  product.installFlags = 0x3F;
  product.extraFlags = tlv::kExtraHideWebLink;
  return product;
}

// A small BMP file: the header fields are not looked at on the host.
tlv::Bytes SmallBmp() {
  // Seventy zero bytes with the two-byte signature at the start. The signature is what gets the
  // loader to make a bitmap handle, as the last test shows.
  tlv::Bytes bmp(70, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  return bmp;
}

TEST_F(SettingsTest, EveryRecordTypeIsFiledFieldByField) {
  // The product's lookup "hklm,Software\Demo,Path" finds this value even though its root name is
  // written in lower case.
  SetFakeRegistryString(kLocalMachine, "Software\\Demo", "Path", "D:\\Old Demo");
  tlv::SettingsStream s;
  s.AddProduct(FullProduct());
  s.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
  s.AddVariable("%Docs%", "<programfiles>\\Demo\\Docs");
  // Twelve switches, one per page in page order; the checks below read pages 0, 1 and 11.
  s.AddPageSwitches({true, false, true, false, false, false, true, false, true, true, true, true});
  s.AddLicenceText("Licence");
  s.AddReadmeText("Readme");
  s.AddLocalizedString(9, 6, 2, "Into <ProgramFiles>");
  s.AddLocalizedString(9, 96, 13, "Needs %s in <ProgramFiles>");
  // The first listed language, 9, becomes the current language.
  s.AddLanguageList(true, {9, 7});
  // Gradient colours are also stored byte-reversed: 0x0000FF becomes 0xFF0000 and 0x102030 becomes
  // 0x302010.
  s.AddBackgroundGradient(0x0000FF, 0x102030);
  s.AddPaletteColour(0x00112233);
  s.AddShortcut("<Programs>\\%ShortcutsGroup%\\Demo.lnk,%InstallPath%\\demo.exe");
  s.AddRegistryValue("2,Software\\Demo,Path,1,<ProgramFiles>\\Demo");
  s.AddIniEntry("<Windows>\\demo.ini,Main,Key,Value,");
  s.AddProgramToRun("open,<Windows>\\readme.txt,,12");
  s.AddDllCall("%InstallPath%\\demo.dll,DllRegisterServer,,,0,1,5");
  s.AddFileAssociation(".dmo,Demo.File,,Demo file,,<ProgramFiles>\\demo.exe \"%1\",,0");
  // The requirement fields come in the order Windows, DirectX, browser, access, as the checks
  // below show, which differs from the order the gate tests its groups.
  s.AddRequirements({"XP", "8", "6", "2000", true});
  s.AddBackgroundText("\"Demo in <ProgramFiles>\",left,top,10,10");
  s.AddBackgroundBitmap(SmallBmp(), "right,bottom,4,8");
  s.AddComponent("Docs", {"File,1,<Windows>\\a.txt|b.txt", "Other"});
  Load(s);

  EXPECT_STREQ(g_package.short_product_name, "Demo");
  EXPECT_STREQ(g_package.full_product_name, "Demo 1.0");
  EXPECT_STREQ(g_package.setup_caption, "Demo 1.0 Setup");
  EXPECT_STREQ(g_package.body_font_face, "Arial");
  EXPECT_EQ(g_package.body_font_colour, 0x332211u);
  EXPECT_STREQ(g_package.title_font_face, "Tahoma");
  EXPECT_EQ(g_package.title_font_colour, 0x0000FFu);
  EXPECT_EQ(g_package.page_body_colour, tlv::kSystemWindowColour);
  EXPECT_EQ(g_package.frame_colour, 0x00563412u);
  EXPECT_EQ(g_package.header_colour, 0x00EFCDABu);
  EXPECT_EQ(g_package.look_flags, 1);
  EXPECT_STREQ(g_package.after_install_programs[0], "C:\\WINDOWS\\notepad.exe");
  EXPECT_EQ(g_package.launch_after_install[0], 1);
  EXPECT_STREQ(g_package.after_install_programs[1], "");
  EXPECT_EQ(g_package.launch_after_install[1], 0);
  EXPECT_EQ(g_package.install_flags, 0x3F);
  EXPECT_EQ(g_package.dialog_set, 20);
  EXPECT_EQ(g_package.extra_flags, kHideWebLinkFlag);
  EXPECT_EQ(g_package.integrity_check, 0);

  // The registry's folder wins over the package's default, which comes later.
  EXPECT_STREQ(GetVariable("%INSTALLPATH%"), "D:\\Old Demo");
  // %Docs% has no lookup, so its default is used with the lower-case <programfiles> expanded like
  // the mixed-case form.
  EXPECT_STREQ(GetVariable("%Docs%"), "C:\\Program Files\\Demo\\Docs");

  // With dialog set 20, a page's template is 129 + 20 + its page number, so page 0 uses 149.
  for (int page = 0; page < 12; ++page) {
    EXPECT_EQ(g_package.pages[page].template_id, 149 + page) << page;
  }
  EXPECT_EQ(g_package.pages[0].enabled, 1);
  EXPECT_EQ(g_package.pages[1].enabled, 0);
  EXPECT_EQ(g_package.pages[11].enabled, 1);
  EXPECT_STREQ(g_package.licence_text, "Licence");
  EXPECT_STREQ(g_package.readme_text, "Readme");
  // Folder names are expanded in table 6 but not in the message table, where the text keeps both
  // <ProgramFiles> and its %s.
  EXPECT_STREQ(FindStringTable(6, 9)->Get(2), "Into C:\\Program Files");
  EXPECT_STREQ(FindStringTable(kMessageTable, 9)->Get(13), "Needs %s in <ProgramFiles>");
  EXPECT_EQ(ListedLanguages(), (std::vector<int>{9, 7}));
  EXPECT_EQ(g_package.current_language, 9);
  EXPECT_EQ(g_package.gradient_start, 0xFF0000u);
  EXPECT_EQ(g_package.gradient_end, 0x302010u);
  EXPECT_EQ(g_package.background_window, 1);
  EXPECT_EQ(g_package.palette_extra_colour, 0x00112233u);

  EXPECT_STREQ(g_package.shortcuts.Get(0),
               "<Programs>\\%ShortcutsGroup%\\Demo.lnk,%InstallPath%\\demo.exe");
  // A shortcut under <Programs>\%ShortcutsGroup% marks the group kind as both present and to be
  // created, while the text itself is stored without expansion.
  EXPECT_EQ(g_package.has_shortcuts[kGroupShortcuts], 1);
  EXPECT_EQ(g_package.create_shortcuts[kGroupShortcuts], 1);
  EXPECT_EQ(g_package.has_shortcuts[kDesktopShortcuts], 0);
  EXPECT_STREQ(g_package.registry_values.Get(0), "2,Software\\Demo,Path,1,C:\\Program Files\\Demo");
  EXPECT_STREQ(g_package.ini_entries.Get(0), "C:\\WINDOWS\\demo.ini,Main,Key,Value,");
  // Stage 12 files the program under page 11; the stage column is removed and the entry padded
  // back to six columns.
  EXPECT_STREQ(g_package.pages[11].programs.Get(0), "open,C:\\WINDOWS\\readme.txt,,,,");
  // Stage 0 sends this DLL call to the before-install list; %InstallPath% stays unexpanded, as in
  // the shortcut.
  EXPECT_STREQ(g_package.before_install_dll_calls.Get(0),
               "%InstallPath%\\demo.dll,DllRegisterServer,,,1,5");
  EXPECT_STREQ(g_package.associations.Get(0),
               ".dmo,Demo.File,,Demo file,,C:\\Program Files\\demo.exe \"%1\",,0");
  EXPECT_STREQ(g_package.requirement_os, "XP");
  EXPECT_STREQ(g_package.requirement_directx, "8");
  EXPECT_STREQ(g_package.requirement_browser, "6");
  EXPECT_STREQ(g_package.requirement_access, "2000");
  EXPECT_EQ(g_package.requirement_admin, 1);
  EXPECT_STREQ(g_package.background_texts.Get(0), "\"Demo in C:\\Program Files\",left,top,10,10");

  ASSERT_EQ(g_package.background_bitmaps->count, 1);
  const BackgroundBitmap* bitmap = (const BackgroundBitmap*)g_package.background_bitmaps->items[0];
  EXPECT_NE(bitmap->bitmap, nullptr);
  ASSERT_NE(bitmap->info_header, nullptr);
  // Index -14 steps back over the 14-byte file header, so finding the signature's 'B' there shows
  // the info header points into the stored file just after that header.
  EXPECT_EQ(((const uint8_t*)bitmap->info_header)[-14], 'B')
      << "the info header follows the file header";
  EXPECT_STREQ(bitmap->placement, "right,bottom,4,8");

  ASSERT_EQ(g_package.components->count, 1);
  const Component* component = (const Component*)g_package.components->items[0];
  EXPECT_STREQ(component->name, "Docs");
  // A component starts selected, and folder names inside its conditions are expanded.
  EXPECT_EQ(component->selected, 1);
  EXPECT_EQ(component->conditions.Count(), 2);
  EXPECT_STREQ(component->conditions.Get(0), "File,1,C:\\WINDOWS\\a.txt|b.txt");
  EXPECT_STREQ(component->conditions.Get(1), "Other");
}

TEST_F(SettingsTest, AbsentRecordsLeaveTheDefaults) {
  // An empty stream files no record, so every field shows the value the loader starts from.
  Load(tlv::SettingsStream());
  EXPECT_STREQ(g_package.body_font_face, "MS Sans Serif");
  EXPECT_STREQ(g_package.title_font_face, "MS Sans Serif");
  EXPECT_EQ(g_package.body_font_colour, 0u);
  EXPECT_EQ(g_package.page_body_colour, tlv::kSystemButtonFaceColour);
  EXPECT_EQ(g_package.frame_colour, 0u);
  EXPECT_EQ(g_package.header_colour, 0u);
  EXPECT_EQ(g_package.look_flags, tlv::kLookBackgroundHasTitleBar);
  EXPECT_EQ(g_package.palette_extra_colour, 0x00C88C00u);
  EXPECT_EQ(g_package.install_flags, 0);
  EXPECT_EQ(g_package.extra_flags, 0);
  EXPECT_EQ(g_package.integrity_check, 1);
  EXPECT_EQ(g_package.dialog_set, 0);
  EXPECT_EQ(g_package.current_language, 9);
  EXPECT_EQ(g_package.background_window, 0);
  EXPECT_EQ(g_package.setup_caption, nullptr);
  EXPECT_EQ(g_package.after_install_programs[0], nullptr);
  EXPECT_EQ(g_package.launch_after_install[0], 0);
  EXPECT_EQ(g_package.pages[0].enabled, 0);
  EXPECT_EQ(g_package.components, nullptr);
}

// Single-value records overwrite the whole earlier value, including the fields the later record
// leaves empty. The second product clears the first after-install program and the dialog set, and
// the second requirements record clears the Windows keyword and the administrator flag.
TEST_F(SettingsTest, LaterSingleValueRecordsReplaceEarlierOnesAndListsAppend) {
  tlv::ProductRecord first = FullProduct();
  tlv::ProductRecord second;
  second.shortName = "Second";
  second.fullName = "Second 2.0";
  // The face is missing from the system and falls back, but the colour in the same field is still
  // taken, reversed, as 0x030201.
  second.bodyFont = "NoSuchFont,0x010203";
  second.afterInstallProgram2 = "<Windows>\\b.exe";
  tlv::SettingsStream s;
  s.AddProduct(first);
  s.AddProduct(second);
  s.AddLicenceText("one");
  s.AddLicenceText("two");
  s.AddReadmeText("one");
  s.AddReadmeText("two");
  s.AddPaletteColour(1);
  s.AddPaletteColour(2);
  s.AddBackgroundGradient(1, 2);
  s.AddBackgroundGradient(0x030000, 0x040000);
  s.AddRequirements({"95", "", "", "", true});
  s.AddRequirements({"", "9", "", "", false});
  s.AddPageSwitches({true, true, true, true, true, true, true, true, true, true, true, true});
  s.AddPageSwitches({false, false, false, false, false, false, false, false, false, false, false, true});
  // A string for the same language, table and id replaces the earlier text rather than adding a
  // second entry.
  s.AddLocalizedString(9, 1, 1, "old");
  s.AddLocalizedString(9, 1, 1, "new");
  s.AddShortcut("a");
  s.AddShortcut("b");
  Load(s);

  EXPECT_STREQ(g_package.setup_caption, "Second 2.0 Setup");
  EXPECT_STREQ(g_package.short_product_name, "Second");
  EXPECT_STREQ(g_package.body_font_face, "MS Sans Serif") << "a face the system lacks";
  EXPECT_EQ(g_package.body_font_colour, 0x030201u);
  EXPECT_EQ(g_package.launch_after_install[0], 0);
  EXPECT_EQ(g_package.launch_after_install[1], 1);
  EXPECT_EQ(g_package.dialog_set, 0);
  EXPECT_EQ(g_package.integrity_check, 1);
  EXPECT_STREQ(g_package.licence_text, "two");
  EXPECT_STREQ(g_package.readme_text, "two");
  EXPECT_EQ(g_package.palette_extra_colour, 2u);
  EXPECT_EQ(g_package.gradient_start, 3u);
  EXPECT_EQ(g_package.gradient_end, 4u);
  EXPECT_STREQ(g_package.requirement_os, "");
  EXPECT_STREQ(g_package.requirement_directx, "9");
  EXPECT_EQ(g_package.requirement_admin, 0);
  EXPECT_EQ(g_package.pages[0].enabled, 0);
  EXPECT_EQ(g_package.pages[11].enabled, 1);
  EXPECT_STREQ(FindStringTable(1, 9)->Get(1), "new");
  EXPECT_EQ(g_package.shortcuts.Count(), 2);
  EXPECT_STREQ(g_package.shortcuts.Get(1), "b");
}

// The product record sets the dialog set that page switches read; switches that come first keep the
// standard templates.
TEST_F(SettingsTest, PageSwitchesUseTheDialogSetInForceWhenTheyAreRead) {
  tlv::ProductRecord compact = FullProduct();
  tlv::SettingsStream s;
  // These switches are read while dialog set 0 is in force, so page 0 gets template 129 and page
  // 11 gets 140. The product read afterwards changes the dialog set but not the templates already
  // chosen.
  s.AddPageSwitches({true, true, true, true, true, true, true, true, true, true, true, true});
  s.AddProduct(compact);
  Load(s);
  EXPECT_EQ(g_package.dialog_set, 20);
  EXPECT_EQ(g_package.pages[0].template_id, 129);
  EXPECT_EQ(g_package.pages[11].template_id, 140);
}

TEST_F(SettingsTest, PreviousInstallLookupSetsTheInstallPathOnlyWhenTheValueExists) {
  struct Case {
    const char* lookup;
    // Only the lookup naming HKCU, where the fake value lives, replaces the default. A missing
    // value, a different root, an unknown root name or an empty lookup all leave the default in
    // place.
    const char* install_path;
  } cases[] = {
      {"HKCU,Software\\Demo,Folder", "E:\\Demo"},
      {"HKCU,Software\\Demo,Missing", "C:\\Program Files\\Demo"},
      {"HKLM,Software\\Demo,Folder", "C:\\Program Files\\Demo"},
      {"HKXX,Software\\Demo,Folder", "C:\\Program Files\\Demo"},
      {"", "C:\\Program Files\\Demo"},
  };
  for (const Case& c : cases) {
    // TearDown then SetUp gives each case a fresh fixture, since the fixture is otherwise set up
    // only once for the whole test.
    TearDown();
    SetUp();
    SetFakeRegistryString(0x80000001, "Software\\Demo", "Folder", "E:\\Demo");
    tlv::ProductRecord product;
    product.previousInstallLookup = c.lookup;
    tlv::SettingsStream s;
    s.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
    s.AddProduct(product);
    Load(s);
    EXPECT_STREQ(GetVariable("%InstallPath%"), c.install_path) << c.lookup;
    // A found value updates the existing variable rather than adding a second one.
    EXPECT_EQ(g_package.variable_names.Count(), 1) << c.lookup;
  }
}

// Programs and DLL calls go to the list of their stage without the stage column, in six columns.
TEST_F(SettingsTest, StagedEntriesLandInTheListOfTheirStage) {
  tlv::SettingsStream s;
  // The stage is the fourth column for programs and the fifth for DLL calls. Stage 0 means before
  // install, -1 means uninstall, stages 1 to 12 map to page stage minus one, and an empty stage
  // maps to page 10; "0x0C" reads as 12. With the stage removed, the remaining columns are cut or
  // padded to six, so "c.exe,,,0,1,1,0,extra,columns" becomes "c.exe,,,1,1,0".
  s.AddProgramToRun("open,doc.txt,,12");
  s.AddProgramToRun("a.exe,-x,C:\\,,0,1,2");
  s.AddProgramToRun("b.exe,,,1");
  s.AddProgramToRun("c.exe,,,0,1,1,0,extra,columns");
  s.AddProgramToRun("d.exe,,,-1");
  s.AddProgramToRun("e.exe,,,13");
  s.AddProgramToRun("f.exe,,,-2");
  s.AddProgramToRun("g.exe,,,0x0C");
  s.AddDllCall("x.dll,F,one,two,3,0,7");
  s.AddDllCall("y.dll,G,,,-1");
  s.AddDllCall("z.dll");
  Load(s);

  EXPECT_STREQ(g_package.pages[11].programs.Get(0), "open,doc.txt,,,,");
  EXPECT_STREQ(g_package.pages[11].programs.Get(1), "g.exe,,,,,");
  EXPECT_STREQ(g_package.pages[10].programs.Get(0), "a.exe,-x,C:\\,0,1,2");
  EXPECT_STREQ(g_package.pages[0].programs.Get(0), "b.exe,,,,,");
  EXPECT_STREQ(g_package.before_install_programs.Get(0), "c.exe,,,1,1,0");
  EXPECT_STREQ(g_package.uninstall_programs.Get(0), "d.exe,,,,,");
  EXPECT_STREQ(g_package.pages[2].dll_calls.Get(0), "x.dll,F,one,two,0,7");
  EXPECT_STREQ(g_package.uninstall_dll_calls.Get(0), "y.dll,G,,,,");
  EXPECT_STREQ(g_package.pages[10].dll_calls.Get(0), "z.dll,,,,,");

  int filed = g_package.before_install_programs.Count() + g_package.uninstall_programs.Count();
  for (const PageRecord& page : g_package.pages) filed += page.programs.Count();
  EXPECT_EQ(filed, 6) << "stages 13 and -2 are dropped";
}

TEST_F(SettingsTest, ShortcutKindsFollowTheNamesInThePath) {
  struct Case {
    const char* shortcut;
    // Matching ignores case in both the folder name and %ShortcutsGroup%, and <CommonDesktop>
    // counts as the desktop kind. <StartMenu> is none of the three kinds, so every flag stays 0.
    int kind;  // -1: none
  } cases[] = {
      {"<Programs>\\%shortcutsgroup%\\a.lnk", kGroupShortcuts},
      {"<DESKTOP>\\a.lnk", kDesktopShortcuts},
      {"<CommonDesktop>\\a.lnk", kDesktopShortcuts},
      {"<QuickLaunch>\\a.lnk", kQuickLaunchShortcuts},
      {"<StartMenu>\\a.lnk", -1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    tlv::SettingsStream s;
    s.AddShortcut(c.shortcut);
    Load(s);
    EXPECT_STREQ(g_package.shortcuts.Get(0), c.shortcut) << "stored as it is";
    for (int kind = 0; kind < 3; ++kind) {
      // The int flag is compared with a bool, so it must be exactly 1 for the shortcut's own kind
      // and 0 for the other two.
      EXPECT_EQ(g_package.has_shortcuts[kind], kind == c.kind) << c.shortcut << " " << kind;
      EXPECT_EQ(g_package.create_shortcuts[kind], kind == c.kind) << c.shortcut << " " << kind;
    }
  }
}

// One complete record of every type, as the payload the writer makes.
std::vector<std::pair<int32_t, tlv::Bytes>> OneRecordOfEveryType() {
  // Builds a finished stream and splits it back into records. Each record has its type in byte 0,
  // a four-byte little-endian payload length at byte 4, and the payload after the eight-byte
  // header; a type byte of 0xFF ends the stream.
  tlv::SettingsStream s;
  s.AddVariable("%A%", "b");
  s.AddPageSwitches({true, true, true, true, true, true, true, true, true, true, true, true});
  s.AddLicenceText("l");
  s.AddReadmeText("r");
  s.AddLocalizedString(7, 3, 1, "t");
  s.AddLanguageList(true, {7, 9});
  s.AddBackgroundGradient(1, 2);
  s.AddPaletteColour(3);
  s.AddProduct(FullProduct());
  s.AddShortcut("<Desktop>\\s.lnk");
  s.AddRegistryValue("r");
  s.AddIniEntry("i");
  s.AddProgramToRun("p");
  s.AddDllCall("d");
  s.AddFileAssociation("f");
  s.AddRequirements({"a", "b", "c", "d", true});
  s.AddBackgroundText("\"t\"");
  s.AddBackgroundBitmap(SmallBmp(), "p");
  s.AddComponent("c", {"x", "y"});
  tlv::Bytes stream = s.Finish().bytes;
  std::vector<std::pair<int32_t, tlv::Bytes>> records;
  for (size_t at = 0; stream[at] != 0xFF;) {
    uint32_t length = stream[at + 4] | stream[at + 5] << 8 | stream[at + 6] << 16 | stream[at + 7] << 24;
    records.push_back(
        {(int32_t)stream[at], tlv::Bytes(stream.begin() + at + 8, stream.begin() + at + 8 + length)});
    at += 8 + length;
  }
  return records;
}

// A record shorter than its fields is ignored as a whole. The record is handed over in a buffer of its
// own exact size, so that a read past it is caught.
TEST_F(SettingsTest, RecordsCutShortChangeNothing) {
  const std::string untouched = DescribeSettings();
  std::vector<std::pair<int32_t, tlv::Bytes>> records = OneRecordOfEveryType();
  // Nineteen records, one for each Add call in OneRecordOfEveryType.
  ASSERT_EQ(records.size(), 19u);
  for (const auto& [type, payload] : records) {
    // A language list keeps every whole id it has: only lists cut below their first id are invalid.
    size_t longest_cut = type == 6 ? 2 : payload.size() - 1;
    for (size_t cut = 0; cut <= longest_cut; ++cut) {
      // The record passed to LoadSettingsRecord is a four-byte header, whose first two bytes hold
      // the payload length low byte first, followed by exactly that many payload bytes.
      std::vector<uint8_t> record(4 + cut);
      record[0] = (uint8_t)cut;
      record[1] = (uint8_t)(cut >> 8);
      memcpy(record.data() + 4, payload.data(), cut);
      LoadSettingsRecord(type, record.data());
      // ASSERT stops at the first cut that changes the settings, so its type and length are
      // reported without a flood of follow-on failures.
      ASSERT_EQ(DescribeSettings(), untouched) << "type " << type << " cut to " << cut;
    }
    // The whole record is filed (so the cuts above were what kept it out).
    std::vector<uint8_t> record(4 + payload.size());
    record[0] = (uint8_t)payload.size();
    record[1] = (uint8_t)(payload.size() >> 8);
    memcpy(record.data() + 4, payload.data(), payload.size());
    LoadSettingsRecord(type, record.data());
    // A change here proves the record type is filed at all, so the unchanged results above come
    // from the cut and not from a loader that ignores the type.
    EXPECT_NE(DescribeSettings(), untouched) << "type " << type;
    // A fresh fixture for the next type, so its cut checks again start from the untouched
    // settings.
    TearDown();
    SetUp();
  }
}

TEST_F(SettingsTest, OutOfRangeLanguagesTablesAndTypesAreRejected) {
  const std::string untouched = DescribeSettings();
  tlv::SettingsStream s;
  // Tables 96, 112 and 128 are accepted (96 and 128 appear elsewhere in this file), while their
  // neighbours and 13 and 255 are refused. Languages 0 and 97 are accepted but 98 and 0xFFFF are
  // not, and ids run from 0 to 255.
  for (uint8_t table : {13, 95, 97, 111, 113, 127, 129, 255}) s.AddLocalizedString(9, table, 1, "x");
  s.AddLocalizedString(98, 0, 1, "x");
  s.AddLocalizedString(0xFFFF, 96, 1, "x");
  s.AddLanguageList(true, {});
  // An empty list, or one holding a language above 97, is refused as a whole, so the good id 9
  // before it is not filed either.
  s.AddLanguageList(false, {9, 98});
  // Record types 0, 20, 1000 and -2 are unknown and leave the settings as they were.
  for (int32_t type : {0, 20, 1000, -2}) s.AddRawRecord(type, {'a', 0, 'b', 0});
  Load(s);
  EXPECT_EQ(DescribeSettings(), untouched);

  tlv::SettingsStream valid;
  valid.AddLocalizedString(97, 128, 255, "Last");
  valid.AddLocalizedString(0, 112, 0, "First");
  Load(valid);
  EXPECT_STREQ(FindStringTable(kButtonTable, 97)->Get(255), "Last");
  EXPECT_STREQ(FindStringTable(kErrorTable, 0)->Get(0), "First");
}

TEST_F(SettingsTest, BitmapWithoutItsSignatureIsListedWithoutAHandle) {
  tlv::SettingsStream s;
  // A bitmap without the 'BM' signature, or with no bytes at all, still gets an entry in the list,
  // but with no handle.
  s.AddBackgroundBitmap({'X', 'M', 0, 0}, "left,top,0,0");
  s.AddBackgroundBitmap({}, "");
  Load(s);
  ASSERT_EQ(g_package.background_bitmaps->count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(((const BackgroundBitmap*)g_package.background_bitmaps->items[i])->bitmap, nullptr);
  }
}

}  // namespace
