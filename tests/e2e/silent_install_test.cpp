// A silent installation under Wine: the files and folders of the file table with their times and
// attributes, the final install log, the uninstaller, and file tables that try to leave their folder.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "base/exit_codes.h"
#include "host_files.h"
#include "setup_fixtures.h"
#include "package_writer.h"
#include "prefix_files.h"
#include "settings_stream.h"
#include "wine_session.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

// The folder Place writes setup.exe into.
const char kFolder[] = "C:\\Downloads";
// The file-table times are derived from this value, so stat can check them directly as Unix
// seconds.
const int64_t kGuideWriteSeconds = 1000000000;  // 2001-09-09, seconds since the Unix epoch

// Demo 1.0 into C:\Demo with an uninstaller: nested folders, a compressed and stored files, a shared
// group.
tlv::SetupProgramContents DemoContents() {
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Demo");
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;

  tlv::FileGroup main;
  main.destination = "%InstallPath%";
  main.entries.push_back(tlv::MakeFolderEntry("docs", 0));
  tlv::FileTableEntry guide = FileEntry("guide.txt", 1, std::string(4000, 'g'), tlv::StoreMode::Compressed);
  // Read-only is checked after the install as a missing owner-write bit in stat.
  guide.attributes = tlv::kFileAttributeReadOnly | tlv::kFileAttributeArchive;
  // Access and write times are checked against st_atime and st_mtime; the creation time is only
  // written.
  guide.creationTime = ToFileTime(kGuideWriteSeconds - 100);
  guide.lastAccessTime = ToFileTime(kGuideWriteSeconds + 50);
  guide.lastWriteTime = ToFileTime(kGuideWriteSeconds);
  main.entries.push_back(guide);
  main.entries.push_back(tlv::MakeFolderEntry("deep", 1));
  main.entries.push_back(FileEntry("deep.txt", 2, "deep down", tlv::StoreMode::Raw));
  // Built with an explicit length so the zero byte is kept; it is checked again after the install.
  tlv::FileTableEntry top = FileEntry("top.bin", 0, std::string("\x01\x02\x00\x03", 4), tlv::StoreMode::Raw);
  // This is an hour after guide.txt, so a mix-up between the two files' times would show.
  top.lastWriteTime = ToFileTime(kGuideWriteSeconds + 3600);
  main.entries.push_back(top);
  contents.fileGroups.push_back(main);

  tlv::FileGroup shared;
  // Files of a shared group are logged with "g" rather than "b", and their SharedDLLs count is
  // raised.
  shared.shared = true;
  shared.destination = "%InstallPath%\\shared";
  // Auto leaves the choice between compressed and stored to the writer.
  shared.entries.push_back(FileEntry("common.dll", 0, "not really a library", tlv::StoreMode::Auto));
  contents.fileGroups.push_back(shared);
  return contents;
}

// EXPECT keeps the test running and still returns the bytes, so a failed write surfaces as a
// failed run.
tlv::SetupProgramResult WriteSetup(const tlv::SetupProgramContents& contents) {
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(result.ok()) << result.error;
  return result;
}

const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";

class SilentInstallTest : public testing::Test {
 protected:
  // Returns the Windows path to pass to Run.
  std::string Place(const tlv::Bytes& program) {
    WriteHostFile(session_.ToHostPath(std::string(kFolder) + "\\setup.exe"), program);
    return std::string(kFolder) + "\\setup.exe";
  }
  bool Exists(const std::string& windows_path) {
    std::string host = session_.ToHostPath(windows_path);
    return fs::exists(host);
  }
  WineSession session_;
};

TEST_F(SilentInstallTest, InstallsFilesFoldersUninstallerAndLog) {
  tlv::SetupProgramResult setup = WriteSetup(DemoContents());
  WatchResult result = session_.Run(Place(setup.bytes), {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(result.exit_code, 0u) << result;


  // The times are taken before any read, as the comment below explains.
  struct stat guide, top;
  ASSERT_EQ(stat(session_.ToHostPath("C:\\Demo\\docs\\guide.txt").c_str(), &guide), 0);
  ASSERT_EQ(stat(session_.ToHostPath("C:\\Demo\\top.bin").c_str(), &top), 0);
  EXPECT_EQ(guide.st_mtime, kGuideWriteSeconds);
  EXPECT_EQ(guide.st_atime, kGuideWriteSeconds + 50);
  EXPECT_EQ(top.st_mtime, kGuideWriteSeconds + 3600);
  // The file table asked for read-only, and top.bin asked for no attributes, so one lacks owner
  // write and the other keeps it.
  EXPECT_EQ(guide.st_mode & S_IWUSR, 0u) << "the recorded read-only attribute";
  EXPECT_NE(top.st_mode & S_IWUSR, 0u);

  // Read after the times: reading moves the last-access time.
  EXPECT_EQ(ReadText(session_.ToHostPath("C:\\Demo\\docs\\guide.txt")), std::string(4000, 'g'));
  EXPECT_EQ(ReadText(session_.ToHostPath("C:\\Demo\\docs\\deep\\deep.txt")), "deep down");
  EXPECT_EQ(ReadText(session_.ToHostPath("C:\\Demo\\top.bin")), std::string("\x01\x02\x00\x03", 4));
  EXPECT_EQ(ReadText(session_.ToHostPath("C:\\Demo\\shared\\common.dll")), "not really a library");

  // The uninstaller is the setup program without its package.
  std::vector<uint8_t> uninstaller = ReadHostFile(session_.ToHostPath("C:\\Demo\\uninst.exe"));
  // The uninstaller is exactly the first packageOffset bytes of the setup program.
  ASSERT_EQ(uninstaller.size(), setup.layout.packageOffset);
  EXPECT_TRUE(std::equal(uninstaller.begin(), uninstaller.end(), setup.bytes.begin()));

  // The log lists folders ("a") and files ("b", shared "g") in file-table order, followed by the
  // uninstaller, the log itself and the registry entry ("e").
  const std::vector<std::string> expected = {
      "=== Tolvane log file ===",
      "Demo 1.0",
      "Demo",
      "0,0xC88C00,0x0,0x1000000,0x0,MS Sans Serif,0x0,MS Sans Serif,0x0",
      "a,C:\\Demo",
      "a,C:\\Demo\\docs",
      "b,C:\\Demo\\docs\\guide.txt",
      "a,C:\\Demo\\docs\\deep",
      "b,C:\\Demo\\docs\\deep\\deep.txt",
      "b,C:\\Demo\\top.bin",
      "a,C:\\Demo\\shared",
      "g,C:\\Demo\\shared\\common.dll",
      "b,C:\\Demo\\uninst.exe",
      "b,C:\\Demo\\uninst.log",
      "e,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo,1",
  };
  EXPECT_EQ(ReadLines(session_.ToHostPath("C:\\Demo\\uninst.log")), expected);
  EXPECT_TRUE(TemporaryLeftovers(session_).empty()) << "rollback log and uninstaller copy are removed";

  // The registry is read from system.reg, which holds the machine keys only after the restart.
  session_.SimulateRestart();  // writes the registry files
  std::string machine = session_.prefix() + "/system.reg";
  const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";
  EXPECT_EQ(FindRegistryData(machine, key, "DisplayName"), "\"Demo 1.0\"");
  // The stored value quotes the path, and the .reg format escapes both the quotes and the
  // backslashes again.
  EXPECT_EQ(FindRegistryData(machine, key, "UninstallString"), "\"\\\"C:\\\\Demo\\\\uninst.exe\\\"\"");
  // One installation of a shared file gives it a count of 1.
  EXPECT_EQ(FindRegistryData(machine, kSharedDlls, "C:\\Demo\\shared\\common.dll"), "dword:00000001");
}

// Text that deflate codes with its own tables, with matches from next door to the far end of the
// 32 KiB window and output that fills the window many times over: the stub's inflater has to give back
// every byte.
TEST_F(SilentInstallTest, ACompressedFileComesBackByteForByte) {
  const char* const kWords[] = {"setup ", "folder ", "registry ", "shortcut ", "\r\n",
                                "value ",  "demo ",   "0x",        "\t"};
  // A fixed seed makes the 300000-byte text the same on every run, about nine times the 32 KiB
  // window.
  std::mt19937 random(11);
  std::string text;
  while (text.size() < 300000) {
    text += kWords[random() % 9];
    // A random letter after about one word in four breaks up the repetition, so matches come at
    // many distances.
    if (random() % 4 == 0) text += (char)('a' + random() % 26);
  }
  tlv::SetupProgramContents contents = DemoContents();
  // Depth 0 puts the book in C:\Demo.
  contents.fileGroups[0].entries.push_back(FileEntry("book.txt", 0, text, tlv::StoreMode::Compressed));
  WatchResult result = session_.Run(Place(WriteSetup(contents).bytes), {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_EQ(ReadText(session_.ToHostPath("C:\\Demo\\book.txt")), text);
}

TEST_F(SilentInstallTest, TwoProductsSharingAFileCountItTwice) {
  tlv::SetupProgramContents other = DemoContents();
  // The second product points its shared group at Demo's shared folder, so both products install
  // the same file path.
  other.fileGroups[1].destination = "C:\\Demo\\shared";
  tlv::SettingsStream settings = ProductSettings("Other", "Other 2.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Other");
  settings.AddVariable("%UninstallerFileName%", "remove.exe");
  other.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;

  // Demo installs first and Other second in one session, so the count goes from 1 to 2.
  for (const auto& contents : {DemoContents(), other}) {
    WatchResult result = session_.Run(Place(WriteSetup(contents).bytes), {"s"});
    EXPECT_TRUE(result.boxes.empty()) << result;
  }
  std::vector<std::string> log = ReadLines(session_.ToHostPath("C:\\Other\\remove.log"));
  // Other's own log still lists the shared file once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "g,C:\\Demo\\shared\\common.dll"), 1);
  session_.SimulateRestart();
  EXPECT_EQ(FindRegistryData(session_.prefix() + "/system.reg", kSharedDlls, "C:\\Demo\\shared\\common.dll"),
            "dword:00000002");
}

TEST_F(SilentInstallTest, AnInstallFolderWithoutFilesStillGetsTheUninstaller) {
  tlv::SetupProgramContents contents = DemoContents();
  // Dropping the shared group and moving the main group to C:\Elsewhere leaves %InstallPath%
  // without any files.
  contents.fileGroups.resize(1);
  contents.fileGroups[0].destination = "C:\\Elsewhere";
  WatchResult result = session_.Run(Place(WriteSetup(contents).bytes), {"s"});
  EXPECT_TRUE(result.boxes.empty()) << result;
  EXPECT_TRUE(Exists("C:\\Demo\\uninst.exe"));
  std::vector<std::string> log = ReadLines(session_.ToHostPath("C:\\Demo\\uninst.log"));
  // The install folder must appear in the log exactly once.
  EXPECT_EQ(std::count(log.begin(), log.end(), "a,C:\\Demo"), 1) << "so that the uninstaller removes it";
}

TEST_F(SilentInstallTest, ExistingFilesFollowTheOverwriteRule) {
  // An existing read-only file newer than the packaged one: "if newer" keeps it, "always" replaces it
  // and gives it the packaged attributes. Either way the final log lists it, the rollback log does not.
  for (auto rule : {tlv::OverwriteRule::IfNewer, tlv::OverwriteRule::Always}) {
    std::string host = session_.ToHostPath("C:\\Demo\\top.bin");
    fs::create_directories(fs::path(host).parent_path());
    // The previous pass may have left a read-only file; write permission is restored first so
    // WriteHostText can overwrite it.
    if (fs::exists(host)) fs::permissions(host, fs::perms::owner_write, fs::perm_options::add);
    WriteHostText(host, "kept");
    // Two hours after the reference time, newer than the packaged top.bin at one hour, so "if
    // newer" keeps it.
    struct timespec times[2] = {{kGuideWriteSeconds + 7200, 0}, {kGuideWriteSeconds + 7200, 0}};
    utimensat(AT_FDCWD, host.c_str(), times, 0);
    // The file is made read-only only after its contents and times are set.
    fs::permissions(host, fs::perms::owner_write, fs::perm_options::remove);

    tlv::SetupProgramContents contents = DemoContents();
    contents.fileGroups[0].overwriteRule = rule;
    WatchResult result = session_.Run(Place(WriteSetup(contents).bytes), {"s"});
    EXPECT_TRUE(result.boxes.empty()) << result;
    bool replaced = rule == tlv::OverwriteRule::Always;
    EXPECT_EQ(ReadText(host), replaced ? std::string("\x01\x02\x00\x03", 4) : "kept");
    struct stat top;
    ASSERT_EQ(stat(host.c_str(), &top), 0);
    // A replaced file takes the packaged attributes, which do not include read-only.
    EXPECT_EQ(top.st_mode & S_IWUSR ? 1 : 0, replaced ? 1 : 0);
    std::vector<std::string> log = ReadLines(session_.ToHostPath("C:\\Demo\\uninst.log"));
    // The log follows the same count as the replacement check.
    EXPECT_EQ(std::count(log.begin(), log.end(), "b,C:\\Demo\\top.bin"), replaced ? 1 : 0);
  }
}

TEST_F(SilentInstallTest, AFileThatCannotBeWrittenIsAQuestion) {
  // A folder stands where top.bin goes. Yes skips the file and the installation completes with
  // errors; No ends it without an uninstaller.
  for (int answer : {6, 7}) {
    // create_directories does nothing on the second pass because the folder is still there.
    fs::create_directories(session_.ToHostPath("C:\\Demo") + "/top.bin");
    // The uninstaller from the Yes pass is removed so the check below reflects only this run.
    fs::remove(session_.ToHostPath("C:\\Demo\\uninst.exe"));
    WatchResult result = session_.Run(Place(WriteSetup(DemoContents()).bytes), {"s"}, {answer});
    // Yes leads to a second box, the completed-with-errors notice; No ends the run after the
    // question.
    const size_t boxes = answer == 6 ? 2 : 1;
    ASSERT_EQ(result.boxes.size(), boxes) << result;
    EXPECT_EQ(result.boxes[0].caption, "Demo 1.0 Setup");
    // The question text begins with the file's path and a newline.
    EXPECT_EQ(result.boxes[0].text.rfind("C:\\Demo\\top.bin\n", 0), 0u) << result.boxes[0].text;
    EXPECT_EQ(result.boxes[0].buttons, (std::vector<int>{6, 7}));
    EXPECT_EQ(Exists("C:\\Demo\\uninst.exe"), answer == 6);
    if (answer == 6) {
      EXPECT_EQ(result.boxes[1].caption, "Demo 1.0 Setup") << "the completed-with-errors box";
      EXPECT_EQ(result.boxes[1].buttons, std::vector<int>{1});
      std::vector<std::string> log = ReadLines(session_.ToHostPath("C:\\Demo\\uninst.log"));
      // The skipped file is not logged, while the shared group after it is still installed and
      // counted.
      EXPECT_EQ(std::count(log.begin(), log.end(), "b,C:\\Demo\\top.bin"), 0);
      EXPECT_EQ(std::count(log.begin(), log.end(), "g,C:\\Demo\\shared\\common.dll"), 1);
    }
    EXPECT_TRUE(TemporaryLeftovers(session_).empty());
  }
}

// Replaces the text of a file name in the finished program (names are stored as they are) and mends
// the checksum.
void ReplaceName(tlv::Bytes& program, const std::string& from, const std::string& to) {
  ASSERT_EQ(from.size(), to.size());
  auto at = std::search(program.begin(), program.end(), from.begin(), from.end());
  ASSERT_NE(at, program.end()) << from;
  std::copy(to.begin(), to.end(), at);
  ASSERT_TRUE(tlv::UpdateChecksum(program));
}

TEST_F(SilentInstallTest, HostileNamesWriteNothingOutsideTheDestination) {
  // Each name has eleven characters, the length of "PLACEHOLDER", as ReplaceName requires.
  const std::vector<std::string> hostile = {"..\\evil.txt", "C:evil.txtx", "app\\evi.txt", "...........",
                                            "../evil.txt"};
  for (const std::string& name : hostile) {
    tlv::SetupProgramContents contents = DemoContents();
    // With the destination C:\Demo\app, the checks below cover where each name could end up: a
    // parent step would reach C:\Demo\evil.txt, a drive prefix C:\evil.txt(x), and "app\..."
    // C:\Demo\app\app.
    contents.fileGroups[0].destination = "C:\\Demo\\app";
    contents.fileGroups[0].entries.push_back(FileEntry("PLACEHOLDER", 0, "evil", tlv::StoreMode::Raw));
    tlv::SetupProgramResult setup = WriteSetup(contents);
    ReplaceName(setup.bytes, "PLACEHOLDER", name);
    WatchResult result = session_.Run(Place(setup.bytes), {"s"});
    // ASSERT stops the remaining names at the first one that does not give exactly one box.
    ASSERT_EQ(result.boxes.size(), 1u) << name << "\n" << result;
    EXPECT_EQ(result.boxes[0].caption, "Demo 1.0 Setup");
    EXPECT_EQ(result.boxes[0].text, "The setup file is damaged: its file table holds an invalid entry '" + name +
                                        "'.\nNothing more will be installed.");
    EXPECT_EQ(result.exit_code, kExitInstallFailed) << result;
    EXPECT_FALSE(Exists("C:\\Demo\\evil.txt")) << name;
    EXPECT_FALSE(Exists("C:\\evil.txt")) << name;
    EXPECT_FALSE(Exists("C:\\evil.txtx")) << name;
    EXPECT_FALSE(Exists("C:\\Demo\\app\\app")) << name;
    EXPECT_FALSE(Exists("C:\\Demo\\uninst.exe")) << name << ": a failed installation gets no uninstaller";
    EXPECT_TRUE(TemporaryLeftovers(session_).empty()) << name;
  }
}

TEST_F(SilentInstallTest, TableOffsetsOutsideTheTableEndTheInstallation) {
  // The first group's end offset, then the stored size of its last file, pointed past the table.
  tlv::SetupProgramContents contents = DemoContents();
  // Keeps only the first group, trimmed to its docs folder, and then adds last.txt so there is one
  // known data block.
  contents.fileGroups.resize(1);
  contents.fileGroups[0].entries.resize(1);  // just the folder "docs"
  contents.fileGroups[0].entries.push_back(FileEntry("last.txt", 0, "LASTDATA", tlv::StoreMode::Raw));
  for (int field = 0; field < 2; ++field) {
    tlv::SetupProgramResult setup = WriteSetup(contents);
    // Field 0 is the four bytes at packageOffset + 12, which the comment above names as the first
    // group's end offset.
    size_t table = setup.layout.packageOffset + 12;
    size_t at = table;
    if (field == 1) {
      const std::string data = "LASTDATA";
      auto found = std::search(setup.bytes.begin(), setup.bytes.end(), data.begin(), data.end());
      ASSERT_NE(found, setup.bytes.end());
      at = (size_t)(found - setup.bytes.begin()) - 4;  // the stored size comes just before the data
    }
    uint32_t outside = setup.layout.settingsOffset + 1000;
    // The value is written least significant byte first, into four bytes starting at `at`.
    for (int i = 0; i < 4; ++i) setup.bytes[at + i] = (uint8_t)(outside >> (8 * i));
    // Without the new checksum the program would stop at the whole-file check instead of at the
    // table check.
    ASSERT_TRUE(tlv::UpdateChecksum(setup.bytes));
    WatchResult result = session_.Run(Place(setup.bytes), {"s"});
    ASSERT_EQ(result.boxes.size(), 1u) << field << "\n" << result;
    EXPECT_EQ(result.boxes[0].caption, "Demo 1.0 Setup");
    // Both broken fields are offsets rather than names, so the message holds an empty name.
    EXPECT_EQ(result.boxes[0].text,
              "The setup file is damaged: its file table holds an invalid entry ''.\nNothing more will be installed.");
    // Neither the file nor the uninstaller may exist after the installation ends.
    EXPECT_FALSE(Exists("C:\\Demo\\last.txt")) << field;
    EXPECT_FALSE(Exists("C:\\Demo\\uninst.exe")) << field;
  }
}

}  // namespace
}  // namespace tlv_e2e
