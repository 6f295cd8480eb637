// The registry-value, INI and association phases against the real registry and profile functions: the
// exact bytes of every value type, the log lines and which of them reach the rollback log, new and
// existing INI files, associations, and the questions with both answers.
#include "install/registry_phase.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "install/association_phase.h"
#include "install/ini_phase.h"
#include "install/install_state.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "package/variables.h"
#include "support/box_answerer.h"
#include "support/test_files.h"
#include "support/test_registry.h"
#include "support/worker_state.h"
#include "system/worker_control.h"
#include "system/registry_delete.h"

namespace {

// Caption of every question box of the phases; each BoxAnswerer below looks for the boxes by this
// title.
const char kCaption[] = "Tool Setup";
// Root values as the records and the registry API take them: the predefined handle values of
// HKEY_CLASSES_ROOT and HKEY_CURRENT_USER, cast back to HKEY in ReadValue.
const uint32_t kClassesRoot = 0x80000000;
const uint32_t kCurrentUser = 0x80000001;

// "type:bytes" of a value, or "<none>".
std::string ReadValue(uint32_t root, const char* key_path, const char* name) {
  HKEY key;
  if (RegOpenKeyExA((HKEY)(UINT_PTR)root, key_path, 0, KEY_QUERY_VALUE, &key)) return "<none>";
  BYTE data[256];
  DWORD type = 0, size = sizeof(data);
  LONG result = RegQueryValueExA(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (result) return "<none>";
  // The type is printed in decimal, so a REG_SZ value "Tool here" reads as "1:Tool here" followed
  // by one zero byte.
  return std::to_string(type) + ":" + std::string((const char*)data, size);
}

// What ReadValue gives for a string value of the type.
std::string Sz(char type, const std::string& text) { return std::string(1, type) + ":" + text + std::string(1, '\0'); }

std::string Ini(const std::string& file, const char* section, const char* key) {
  char value[256];
  GetPrivateProfileStringA(section, key, "<none>", value, sizeof(value), file.c_str());
  return value;
}

class RegistryPhaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = TempFolder() + "\\tlv_ini";
    windows_ini_ = WindowsFolder() + "\\tlvtest.ini";
    // Leftovers of a run that stopped halfway are removed first, so keys or files already there
    // cannot change what the phases log.
    RemoveLeftovers();
    // %Name% expands to "Tool" in the records, which is where "Tool here" and "Tool document" in
    // the checks come from.
    SetVariable("%Name%", "Tool");
    for (StringList* list : {&g_package.registry_values, &g_package.ini_entries, &g_package.associations}) {
      list->Create(4);
    }
    // The phases take their question texts from these numbered messages and fill in the %s parts;
    // the last %s of 11, 24 and 25 stands before "Continue?", so the tests match only the text up
    // to it and then look for "Continue?" on its own.
    SetUpPhaseState(kCaption, {{11, "Error creating a file '%s'  \nfor write access. %sContinue?"},
                               {24, "Error creating a registry key '%s'.  \n%sContinue?"},
                               {25, "Error creating a registry value '%s' in the key '%s'.  \n%sContinue?"},
                               {30, "Error creating the association for '%s'. Continue?"}});
  }
  void TearDown() override {
    TearDownPhaseState();
    // The variable lists are destroyed too, as SetVariable fills them.
    for (StringList* list : {&g_package.registry_values, &g_package.ini_entries, &g_package.associations,
                             &g_package.variable_names, &g_package.variable_values}) {
      list->Destroy();
    }
    RemoveLeftovers();
  }
  void RemoveLeftovers() {
    // The keys the tests make lie below these keys, so deleting them clears the registry side.
    DeleteRegistryKey(kCurrentUser, "Software\\TlvTest", true);
    for (const char* key : {".tlvx", "Tlv.Doc", ".tlvbad", "Tlv.Bad", ".tlvold", "Tlv.Old"}) DeleteRegistryKey(kClassesRoot, key, true);
    for (const char* file : {"\\sub\\new.ini", "\\old.ini", "\\after.ini"}) DeleteFileA((base_ + file).c_str());
    // Folders go after their files and the sub folder before its parent, as RemoveDirectoryA
    // removes only empty folders.
    RemoveDirectoryA((base_ + "\\sub").c_str());
    RemoveDirectoryA(base_.c_str());
    DeleteFileA(windows_ini_.c_str());
  }
  static void SetRecords(StringList& list, const std::vector<std::string>& records) {
    // Clearing first lets each pass of a loop hold only its own records.
    list.Clear();
    for (const std::string& record : records) list.Append(record.c_str());
  }
  // The body of the in-memory log.
  static std::string LoggedBody() {
    std::string body;
    // The first four entries are the log's header lines, left out so the tests compare only the
    // lines the phase added.
    for (int i = 4; i < g_log.install_log.Count(); ++i) body += g_log.install_log.Get(i);
    return body;
  }
  std::string base_, windows_ini_;
  WorkerWatcher* const silent_ = nullptr;  // nobody watches, as in a silent run
};

TEST_F(RegistryPhaseTest, ValuesOfEveryTypeAreWrittenAndOnlyNewOnesReachTheRollbackLog) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\TlvTest", &key), ERROR_SUCCESS);
  RegSetValueExA(key, "Old", 0, REG_SZ, (const BYTE*)"before", 7);
  RegCloseKey(key);
  // Records are root,key,name,type,data: "1,...,Number,4,0x12345678" writes a REG_DWORD under
  // HKCU, and a record with no name and no type sets the key's default value as a string. The key
  // may start or end with a backslash, and the root may be given in hex as 0x1.
  SetRecords(g_package.registry_values,
             {"1,Software\\TlvTest\\A\\B,Text,1,%Name% here", "1,\\Software\\TlvTest\\A\\B,Expand,2,%%x%%",
              "1,Software\\TlvTest\\A\\B,Binary,3,0a1B", "1,Software\\TlvTest\\A\\B,Number,4,0x12345678",
              "1,Software\\TlvTest\\A\\B,Multi,7,a|b", "1,Software\\TlvTest\\A\\B,,,default",
              "1,Software\\TlvTest\\A\\B,Link,5,skipped", "0x1,Software\\TlvTest\\,Old,0,after"});

  ASSERT_TRUE(InstallRegistryValues(silent_));
  const char* b = "Software\\TlvTest\\A\\B";
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Text"), Sz('1', "Tool here"));
  // A type-2 value keeps its text as given: "%%x%%" is neither reduced to "%x%" nor expanded.
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Expand"), Sz('2', "%%x%%"));
  // Binary data is read as hex pairs of either case: "0a1B" gives the two bytes 0x0a and 0x1b.
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Binary"), "3:\x0a\x1b");
  // The number is stored little-endian: 0x12345678 gives the bytes 78 56 34 12.
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Number"), "4:\x78\x56\x34\x12");
  // "a|b" becomes the strings a and b, each zero-terminated, plus the closing zero: five data
  // bytes after the "7:" prefix.
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Multi"), std::string("7:a\0b\0\0", 7));
  EXPECT_EQ(ReadValue(kCurrentUser, b, ""), Sz('1', "default"));
  // A record of type 5 writes nothing, and the error flag checked at the end still shows no error.
  EXPECT_EQ(ReadValue(kCurrentUser, b, "Link"), "<none>");
  // The value that was there before is overwritten with the record's text.
  EXPECT_EQ(ReadValue(kCurrentUser, "Software\\TlvTest", "Old"), Sz('1', "after"));

  // Keys the phase made are logged parent first as "e" lines, then each value as a "c" line, with
  // root and key exactly as the record gave them; the default value's line ends in an empty name.
  const std::string created =
      "e,1,Software\\TlvTest\\A\n"
      "e,1,Software\\TlvTest\\A\\B\n"
      "c,1,Software\\TlvTest\\A\\B,Text\n"
      "c,1,Software\\TlvTest\\A\\B,Expand\n"
      "c,1,Software\\TlvTest\\A\\B,Binary\n"
      "c,1,Software\\TlvTest\\A\\B,Number\n"
      "c,1,Software\\TlvTest\\A\\B,Multi\n"
      "c,1,Software\\TlvTest\\A\\B,\n";
  // The key and value that were there before: kept by a rollback, removed by the uninstaller.
  EXPECT_EQ(LoggedBody(), created + "e,1,Software\\TlvTest\nc,0x1,Software\\TlvTest\\,Old\n");
  // The rollback log holds only what the phase created, so undoing the installation cannot remove
  // the key or value that were there before.
  EXPECT_EQ(ReadRollbackLogBody(), created);
  EXPECT_EQ(g_install.no_errors, 1);
}

TEST_F(RegistryPhaseTest, KeysAndValuesThatCannotBeMadeOrLoggedAreQuestions) {
  const struct {
    const char* record;
    std::string question;
  } cases[] = {
      // The root itself is no key of the package's.
      {"1,\\,Name,1,x", "Error creating a registry key 'HKCU\\'.  \n"},
      {"9,Software\\TlvTest,Name,1,x", "Error creating a registry key '\\Software\\TlvTest'.  \n"},
      // A line break (like a comma) would make the uninstaller read another key or value.
      {"1,Software\\TlvTest\nX,Name,1,x", "Error creating a registry key 'HKCU\\Software\\TlvTest\nX'.  \n"},
      {"1,Software\\TlvTest,Na\nme,1,x",
       "Error creating a registry value 'Na\nme' in the key 'HKCU\\Software\\TlvTest'.  \n"},
      // A key path with an empty key name would log a line the uninstaller refuses, or one for a parent.
      {"1,Software\\TlvTest\\\\,Name,1,x", "Error creating a registry key 'HKCU\\Software\\TlvTest\\\\'.  \n"},
      {"1,Software\\\\TlvTest,Name,1,x", "Error creating a registry key 'HKCU\\Software\\\\TlvTest'.  \n"},
  };
  for (const auto& c : cases) {
    for (int answer : {IDYES, IDNO}) {
      // The second record shows whether the phase goes on after the question: its value exists
      // only after a Yes.
      SetRecords(g_package.registry_values, {c.record, "1,Software\\TlvTest,After,1,x"});
      // The key is deleted so each pass starts without the "After" value.
      DeleteRegistryKey(kCurrentUser, "Software\\TlvTest", true);
      // Each question clears the error flag, so it is set again before every pass.
      g_install.no_errors = 1;
      BoxAnswerer answerer(kCaption, answer);
      // The phase returns true only when the question is answered Yes; No ends it.
      EXPECT_EQ(InstallRegistryValues(silent_), answer == IDYES) << c.record;
      std::string text = answerer.Text();
      // rfind at position 0 checks that the box text begins with the expected question.
      EXPECT_EQ(text.rfind(c.question, 0), 0u) << text;
      // BoxAnswerer ends each box's text with ";", so this finds the end of the question.
      EXPECT_NE(text.find("Continue?;"), std::string::npos) << text;
      EXPECT_EQ(ReadValue(kCurrentUser, "Software\\TlvTest", "After") != "<none>", answer == IDYES) << c.record;
      // No rejected record writes its value, whatever the answer.
      EXPECT_EQ(ReadValue(kCurrentUser, "Software\\TlvTest", "Name"), "<none>") << c.record;
      EXPECT_EQ(g_install.no_errors, 0);
    }
  }
  // None of the rejected records left a line in the log over all passes.
  EXPECT_EQ(LoggedBody().find("Name"), std::string::npos) << LoggedBody();
}

TEST_F(RegistryPhaseTest, ACancelEndsThePhaseBeforeTheNextRecord) {
  SetRecords(g_package.registry_values, {"1,Software\\TlvTest,Name,1,x"});
  // Cancelled as the wizard does it, with this thread as the worker.
  g_worker.thread_id = GetCurrentThreadId();
  // With this thread as the worker, the cancel is seen before the first record, so neither the
  // value nor any log line appears.
  CancelWorker();
  EXPECT_FALSE(InstallRegistryValues(silent_));
  EXPECT_EQ(ReadValue(kCurrentUser, "Software\\TlvTest", "Name"), "<none>");
  EXPECT_EQ(LoggedBody(), "");
}

TEST_F(RegistryPhaseTest, IniFilesAreLoggedOnlyWhenNewAndAppendModeExtendsTheValue) {
  CreateDirectoryA(base_.c_str(), nullptr);
  // Written in binary so the CRLF line ends reach the file unchanged.
  std::ofstream(base_ + "\\old.ini", std::ios::binary) << "[Paths]\r\nSearch=C:\\A\r\nGone=1\r\nKept=2\r\n";
  const std::string new_ini = base_ + "\\sub\\new.ini";
  // INI records are file,section,key,value and an optional append flag: with "1" or "yes" the
  // value is added to the end of the existing one, so Search goes from "C:\A" to "C:\A;C:\B;C:\C";
  // "0" replaces, as for Kept; a record without a value deletes the key, as for Gone.
  SetRecords(g_package.ini_entries, {new_ini + ",Main,Name,%Name%",
                                   base_ + "\\old.ini,Paths,Search,;C:\\B,1",
                                   base_ + "\\old.ini,Paths,Search,;C:\\C,yes",
                                   base_ + "\\old.ini,Paths,Kept,3,0",
                                   base_ + "\\old.ini,Paths,Gone",
                                   base_ + "\\old.ini,Paths,Fresh,;x,1",
                                   "tlvtest.ini,Main,Key,Value"});

  ASSERT_TRUE(InstallIniEntries(silent_));
  EXPECT_EQ(Ini(new_ini, "Main", "Name"), "Tool");
  EXPECT_EQ(Ini(base_ + "\\old.ini", "Paths", "Search"), "C:\\A;C:\\B;C:\\C");
  EXPECT_EQ(Ini(base_ + "\\old.ini", "Paths", "Kept"), "3");
  EXPECT_EQ(Ini(base_ + "\\old.ini", "Paths", "Gone"), "<none>");
  // Appending to a key that is not there gives just the appended text, leading semicolon included.
  EXPECT_EQ(Ini(base_ + "\\old.ini", "Paths", "Fresh"), ";x");
  EXPECT_EQ(Ini(windows_ini_, "Main", "Key"), "Value");
  // "a" logs the folder the phase made for new.ini and "b" each INI file it made; old.ini is not
  // logged, as it was there before.
  const std::string body = "a," + base_ + "\\sub\nb," + new_ini + "\nb," + windows_ini_ + "\n";
  EXPECT_EQ(LoggedBody(), body);
  EXPECT_EQ(ReadRollbackLogBody(), body);
}

// An INI file is named by a full path (or a bare name, which lives in the Windows folder): a relative
// path would be written against the current folder and looked for elsewhere by the uninstaller.
TEST_F(RegistryPhaseTest, IniFilesOutsideAFullPathAreQuestionsAndNothingIsWritten) {
  // Relative paths would land below the current folder: a folder of the test's own.
  char current[MAX_PATH];
  // The current folder is saved so it can be restored at the end of the test.
  GetCurrentDirectoryA(MAX_PATH, current);
  const std::string here = TempFolder() + "\\tlv_here";
  CreateDirectoryA(here.c_str(), nullptr);
  SetCurrentDirectoryA(here.c_str());
  // A relative path, one going up, one from the drive's root, a full path with a ".." step and one
  // with a NUL device step are all refused.
  const std::string records[] = {"tlv_rel\\x.ini", "..\\tlv_rel.ini", "\\tlv_rel.ini", base_ + "\\sub\\..\\x.ini",
                                 base_ + "\\NUL\\x.ini"};
  for (const std::string& file : records) {
    // Each pass pairs the refused file with a valid one, which the Yes answer lets the phase
    // reach.
    SetRecords(g_package.ini_entries, {file + ",Main,Key,Value", base_ + "\\after.ini,Main,Key,Value"});
    BoxAnswerer answerer(kCaption, IDYES);
    EXPECT_TRUE(InstallIniEntries(silent_)) << file;
    EXPECT_EQ(answerer.Text().rfind("Error creating a file '", 0), 0u) << file;
    EXPECT_EQ(Ini(base_ + "\\after.ini", "Main", "Key"), "Value") << file << ": the next record is written";
    // Deleted so the next pass shows its own write.
    DeleteFileA((base_ + "\\after.ini").c_str());
  }
  // Nothing was made below the current folder, whichever way the relative path points.
  for (const char* stray : {"\\tlv_rel\\x.ini", "\\tlv_rel", "\\..\\tlv_rel.ini"}) {
    EXPECT_FALSE(Exists(here + stray)) << stray;
  }
  // A path from the root would land at the root of the current drive, checked here at C:.
  EXPECT_FALSE(Exists("C:\\tlv_rel.ini"));
  // The full path with the ".." step would have come out as this file.
  EXPECT_FALSE(Exists(base_ + "\\x.ini"));
  EXPECT_EQ(LoggedBody().find("tlv_rel"), std::string::npos) << LoggedBody();
  EXPECT_EQ(LoggedBody().find("x.ini"), std::string::npos) << LoggedBody();
  SetCurrentDirectoryA(current);
  RemoveDirectoryA(here.c_str());
}

TEST_F(RegistryPhaseTest, AnAssociationWritesItsKeysAndLogsBothForRemoval) {
  // Association records are extension, ProgID, content type, description, info tip, open command,
  // icon and a last number; variables in the text columns are expanded, so "%Name% document"
  // becomes "Tool document".
  SetRecords(g_package.associations,
             {".tlvx,Tlv.Doc,text/x-tlv,%Name% document,Made by %Name%,\"C:\\Tool\\tool.exe\" \"%1\","
              "C:\\Tool\\tool.exe,-2",
              ".tlvx,Tlv.Doc"});  // again with empty columns: the content type is emptied, nothing else

  ASSERT_TRUE(InstallAssociations(silent_));
  EXPECT_EQ(ReadValue(kClassesRoot, ".tlvx", ""), Sz('1', "Tlv.Doc"));
  EXPECT_EQ(ReadValue(kClassesRoot, ".tlvx", "Content Type"), Sz('1', ""));
  EXPECT_EQ(ReadValue(kClassesRoot, "Tlv.Doc", ""), Sz('1', "Tool document"));
  // The info tip is stored as type 2, REG_EXPAND_SZ, unlike the other values.
  EXPECT_EQ(ReadValue(kClassesRoot, "Tlv.Doc", "InfoTip"), Sz('2', "Made by Tool"));
  EXPECT_EQ(ReadValue(kClassesRoot, "Tlv.Doc\\shell\\open\\command", ""),
            Sz('1', "\"C:\\Tool\\tool.exe\" \"%1\""));
  EXPECT_EQ(ReadValue(kClassesRoot, "Tlv.Doc\\DefaultIcon", ""), Sz('1', "C:\\Tool\\tool.exe,-2"));
  // Only the extension key and the ProgID key are logged, each once although two records name
  // them; the trailing 1 asks for the recursive removal associations log.
  const std::string body = "e,0,.tlvx,1\ne,0,Tlv.Doc,1\n";
  EXPECT_EQ(LoggedBody(), body);
  EXPECT_EQ(ReadRollbackLogBody(), body);
  EXPECT_EQ(g_install.no_errors, 1);
}

TEST_F(RegistryPhaseTest, AnAssociationTakingOverExistingKeysKeepsThemOutOfTheRollbackLog) {
  // Both keys exist before the phase runs, .tlvold with a ShellNew subkey of its own.
  SetValue(".tlvold\\ShellNew", "NullFile", HKEY_CLASSES_ROOT);
  SetValue("Tlv.Old", nullptr, HKEY_CLASSES_ROOT);
  SetRecords(g_package.associations, {".tlvold,Tlv.Old,text/plain,Old document,,,,0"});

  ASSERT_TRUE(InstallAssociations(silent_));
  EXPECT_EQ(ReadValue(kClassesRoot, ".tlvold", ""), Sz('1', "Tlv.Old"));
  EXPECT_EQ(LoggedBody(), "e,0,.tlvold,1\ne,0,Tlv.Old,1\n") << "the uninstaller removes them";
  EXPECT_EQ(ReadRollbackLogBody(), "") << "a rollback leaves what was there before";
}

// A key below a volatile key must be volatile too, so the icon key of this ProgID cannot be made.
TEST_F(RegistryPhaseTest, AFailedAssociationKeepsOnlyItsExtensionLoggedAndAsks) {
  HKEY key;
  DWORD disposition;
  // Tlv.Bad is made volatile beforehand, so the phase cannot make its DefaultIcon key; that
  // failure is what the questions are about.
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, "Tlv.Bad", 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  RegCloseKey(key);
  for (int answer : {IDYES, IDNO}) {
    // After the failing record come one with an empty extension, which fails too, and a valid one;
    // with No the phase stops at the first question and reaches neither.
    SetRecords(g_package.associations, {".tlvbad,Tlv.Bad,,Bad,,,C:\\bad.ico,0", ",Tlv.Doc", ".tlvx,Tlv.Doc"});
    BoxAnswerer answerer(kCaption, answer);
    EXPECT_EQ(InstallAssociations(silent_), answer == IDYES);
    std::string questions = "Error creating the association for '.tlvbad'. Continue?;";
    if (answer == IDYES) questions += "Error creating the association for ''. Continue?;";
    EXPECT_EQ(answerer.Text(), questions);
    // The icon key is never made, whatever the answer.
    EXPECT_EQ(ReadValue(kClassesRoot, "Tlv.Bad\\DefaultIcon", ""), "<none>");
    EXPECT_EQ(g_install.no_errors, 1);  // this question alone leaves the flag as it was
  }
  // The valid association was written during the Yes pass.
  EXPECT_EQ(ReadValue(kClassesRoot, ".tlvx", ""), Sz('1', "Tlv.Doc"));
  // The failed association keeps its extension key logged for removal, but not its ProgID.
  EXPECT_EQ(LoggedBody(), "e,0,.tlvbad,1\ne,0,.tlvx,1\ne,0,Tlv.Doc,1\n");
}

}  // namespace
