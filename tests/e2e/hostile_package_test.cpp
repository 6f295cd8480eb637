// Setup programs written byte by byte to do harm, run silently under Wine: device names, data that do
// not make the size an entry declares, entries placed below a folder that is no longer open, product
// names that would write log lines of their own, and a failed installation over folders that were
// there before. Each ends with a message and leaves the machine as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host_files.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "settings_stream.h"
#include "setup_fixtures.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const char kCaption[] = "Demo 1.0 Setup";

std::string Damaged(const std::string& name) {
  return "The setup file is damaged: its file table holds an invalid entry '" + name +
         "'.\nNothing more will be installed.";
}

// Demo into C:\Demo\app with an uninstaller: a compressed file in a folder, then a placeholder entry.
tlv::SetupProgramContents DemoContents(const std::string& destination = "C:\\Demo\\app") {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Demo");
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup group;
  group.destination = destination;
  group.entries.push_back(tlv::MakeFolderEntry("docs", 0));
  group.entries.push_back(FileEntry("guide.txt", 1, std::string(6000, 'g'), tlv::StoreMode::Compressed));
  group.entries.push_back(tlv::MakeFolderEntry("more", 1));
  group.entries.push_back(tlv::MakeFolderEntry("other", 0));
  group.entries.push_back(FileEntry("PLACEHOLDER", 1, "evil", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(group);
  return contents;
}

tlv::Bytes Write(const tlv::SetupProgramContents& contents) {
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.bytes;
}

// Overwrites the first `from` with `to` (same length); in a whole program the checksum is repaired.
void Replace(tlv::Bytes& bytes, const std::string& from, const std::string& to, bool program = true) {
  ASSERT_EQ(from.size(), to.size());
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end()) << from;
  std::copy(to.begin(), to.end(), at);
  if (program) tlv::UpdateChecksum(bytes);
}

// The u32 `offset` bytes after the end of the entry name `name`.
void PatchField(tlv::Bytes& bytes, const std::string& name, std::size_t offset, std::uint32_t value) {
  const std::string key = name + std::string(1, '\0');
  auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
  ASSERT_NE(at, bytes.end()) << name;
  std::size_t field = static_cast<std::size_t>(at - bytes.begin()) + key.size() + offset;
  for (int i = 0; i < 4; ++i) bytes[field + i] = static_cast<std::uint8_t>(value >> (8 * i));
  tlv::UpdateChecksum(bytes);
}

class HostilePackageTest : public testing::Test {
 protected:
  WatchResult Run(const tlv::Bytes& program) {
    WriteHostFile(session_.ToHostPath("C:\\Downloads\\setup.exe"), program);
    return session_.Run("C:\\Downloads\\setup.exe", {"s"});
  }
  bool Exists(const std::string& windows_path) { return fs::exists(session_.ToHostPath(windows_path)); }
  // Nothing of the installation is left.
  void ExpectNothingLeft(const std::string& what) {
    EXPECT_FALSE(Exists("C:\\Demo\\app")) << what;
    EXPECT_FALSE(Exists("C:\\Demo\\uninst.exe")) << what;
    EXPECT_TRUE(TemporaryLeftovers(session_).empty()) << what;
  }
  WineSession session_;
};

// Names the system opens as devices, in the spellings it accepts, are damage: nothing is written to the
// device and nothing is logged.
TEST_F(HostilePackageTest, DeviceNamesAreDamage) {
  for (const std::string& name : {"NUL        ", "con.txt    ", "Aux .log   ", "COM1.dat.gz", "lpt2.      "}) {
    tlv::Bytes program = Write(DemoContents());
    Replace(program, "PLACEHOLDER", name);
    WatchResult result = Run(program);
    ASSERT_EQ(result.boxes.size(), 1u) << name << "\n" << result;
    EXPECT_EQ(result.boxes[0].caption, kCaption);
    EXPECT_EQ(result.boxes[0].text, Damaged(name));
    ExpectNothingLeft(name);
  }
}

// Compressed data that make fewer or more bytes than declared, or a raw file whose size disagrees with
// its stored bytes, are damage: the installation is rolled back instead of writing a padded or cut file.
TEST_F(HostilePackageTest, DataThatDoNotMakeTheDeclaredSizeAreDamage) {
  const std::size_t kSizeField = 4 + 1 + 4 + 24 + 4;  // depth, flags, attributes, times, size high
  // Sizes the stored bytes cannot make are refused as the table is read, before the item has a name.
  const struct {
    const char* name;
    std::uint32_t declared;
    const char* shown;
  } cases[] = {{"guide.txt", 5999, "guide.txt"}, {"guide.txt", 6001, "guide.txt"}, {"guide.txt", 1u << 30, ""},
               {"PLACEHOLDER", 5, ""}};
  for (const auto& c : cases) {
    tlv::Bytes program = Write(DemoContents());
    PatchField(program, c.name, kSizeField, c.declared);
    WatchResult result = Run(program);
    ASSERT_EQ(result.boxes.size(), 1u) << c.declared << "\n" << result;
    EXPECT_EQ(result.boxes[0].text, Damaged(c.shown));
    ExpectNothingLeft(std::to_string(c.declared));
  }
}

// After the folder "other" at depth 0 only one folder is open; an entry at depth 2 would reuse "more"
// from under "docs". It is damage, as inspect and extract say.
TEST_F(HostilePackageTest, AnEntryDeeperThanTheOpenFoldersIsDamage) {
  tlv::Bytes program = Write(DemoContents());
  Replace(program, "PLACEHOLDER", "placed.txt ");
  PatchField(program, "placed.txt ", 0, 2);
  WatchResult result = Run(program);
  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].text, Damaged("placed.txt "));
  EXPECT_FALSE(Exists("C:\\Demo\\app\\other\\more\\placed.txt "));
  ExpectNothingLeft("depth");
}

// A product name with a line break would write log lines of the package's choosing (and reach the
// Add/Remove Programs entry); a short name that is no single key name would name another key.
TEST_F(HostilePackageTest, ProductNamesThatCannotHeadTheLogStopTheStart) {
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"Demo 1.0", "Demo\n1.0"}, {"Demo 1.0", "Demo\r1.0"}}) {
    tlv::SetupProgramContents contents = DemoContents();
    Replace(contents.settingsStream, from, to, false);
    WatchResult result = Run(Write(contents));
    ASSERT_EQ(result.boxes.size(), 1u) << result;
    EXPECT_EQ(result.boxes[0].caption, "Tolvane");
    EXPECT_EQ(result.boxes[0].text, "The install package is damaged: a product name cannot be used.");
    ExpectNothingLeft(to);
  }
  for (const std::string& short_name : {"De\\o", "De,o"}) {
    tlv::SetupProgramContents contents = DemoContents();
    const std::string key = std::string("Demo") + '\0' + "Demo 1.0";
    Replace(contents.settingsStream, key, short_name + '\0' + "Demo 1.0", false);
    WatchResult result = Run(Write(contents));
    ASSERT_EQ(result.boxes.size(), 1u) << result;
    EXPECT_EQ(result.boxes[0].text, "The install package is damaged: a product name cannot be used.");
    ExpectNothingLeft(short_name);
  }
}

// Folders on the way that were there before the installation stay when it is rolled back, even when
// they are empty and the installation logged them for the uninstaller.
TEST_F(HostilePackageTest, ARollbackKeepsTheFoldersThatWereThere) {
  fs::create_directories(session_.ToHostPath("C:\\Existing\\Deeper"));
  tlv::Bytes program = Write(DemoContents("C:\\Existing\\Deeper"));
  Replace(program, "PLACEHOLDER", "NUL        ");
  WatchResult result = Run(program);
  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_TRUE(Exists("C:\\Existing\\Deeper"));
  EXPECT_FALSE(Exists("C:\\Existing\\Deeper\\docs"));
  EXPECT_FALSE(Exists("C:\\Demo\\uninst.exe"));
}

}  // namespace
}  // namespace tlv_e2e
