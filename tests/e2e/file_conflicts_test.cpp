// Files that cannot be written at once: held open by another program (replaced at the next restart) or
// on a drive that is full (written again once the user has freed space, or the installation undone).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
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

// The double blanks before each line break are part of the expected text, because the box text is
// compared exactly after Fill.
const char kInUseQuestion[] =
    "The installer needs to update the file '%s',  \nbut it is currently in use by another application. "
    "Would you like to try replacing it again  \nbefore requiring a reboot to replace the file?";
const char kDiskFullQuestion[] =
    "Error writing a file '%s'.  \nIt is not enough disk space on the target drive. To continue, first free  "
    "\ndisk space on the target drive and then click OK. To exit the setup,  \nclick Cancel.";
// Reference counts of shared files live under this key; the restart test reads the count for
// busy.dll here.
const char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";

// Demo into C:\Demo with an uninstaller and the English texts of the two questions.
tlv::SetupProgramContents DemoContents() {
  // The two questions are added for language 9 so that the boxes show exactly these texts.
  tlv::SetupProgramContents contents = ContentsWithStub();
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Demo");
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  settings.AddLocalizedString(9, kMessageTable, kMessageFileInUseRetry, kInUseQuestion);
  settings.AddLocalizedString(9, kErrorTable, kErrorDiskFull, kDiskFullQuestion);
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup main;
  main.destination = "%InstallPath%";
  main.entries.push_back(FileEntry("readme.txt", 0, "read me", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(main);
  return contents;
}

// Replaces only the first "%s". The format must contain one, because replace at npos throws
// out_of_range.
std::string Fill(const char* format, const std::string& path) {
  std::string text = format;
  return text.replace(text.find("%s"), 2, path);
}

// Polls every 10 ms for up to 3000 tries, about 30 seconds. On timeout it returns silently, and
// the caller goes on as if the file had appeared.
void WaitForHostFile(const std::string& path) {
  for (int i = 0; i < 3000 && !fs::exists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

class FileConflictTest : public testing::Test {
 protected:
  // Every call overwrites the same C:\Downloads\setup.exe and returns its Windows path for
  // session_.Run.
  std::string Place(const tlv::SetupProgramContents& contents) {
    tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
    EXPECT_TRUE(setup.ok()) << setup.error;
    WriteHostFile(session_.ToHostPath("C:\\Downloads\\setup.exe"), setup.bytes);
    return "C:\\Downloads\\setup.exe";
  }
  // Lets the test act while the program waits in box `number`, then lets the box be answered.
  void AtBox(int number, const std::function<void()>& action) {
    // The file box-N appears in the handshake folder while box N is shown. Removing it after the
    // action is what lets that box receive its answer.
    std::string handshake = session_.ToHostPath("C:\\handshake") + "/box-" + std::to_string(number);
    WaitForHostFile(handshake);
    action();
    fs::remove(handshake);
  }
  std::string Host(const std::string& windows_path) { return session_.ToHostPath(windows_path); }

  // Each test gets its own Wine prefix through this member.
  WineSession session_;
};

TEST_F(FileConflictTest, FilesInUseAreReplacedAtTheNextRestart) {
  // busy.txt is asked about (Yes retries, No defers); a shared file is deferred without a question.
  tlv::SetupProgramContents contents = DemoContents();
  contents.fileGroups[0].entries.push_back(FileEntry("busy.txt", 0, "new contents", tlv::StoreMode::Raw));
  tlv::FileGroup shared;
  shared.shared = true;
  shared.destination = "%InstallPath%\\shared";
  shared.entries.push_back(FileEntry("busy.dll", 0, "new library", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(shared);
  WriteHostText(Host("C:\\Demo") + "/busy.txt", "old contents");
  WriteHostText(Host("C:\\Demo") + "/shared/busy.dll", "old library");
  std::string setup = Place(contents);

  // hold_file.exe keeps both files open on a separate thread. The test waits for busy.txt.held so
  // the setup starts only after the files are held.
  std::thread holder([&] { session_.RunUnwatched(TLV_WINDOWS_BIN_DIR "/hold_file.exe",
                                                 {"C:\\Demo\\busy.txt", "C:\\Demo\\shared\\busy.dll"}); });
  WaitForHostFile(Host("C:\\Demo") + "/busy.txt.held");
  // Yes retries busy.txt while it is still held, which asks the same question a second time; No
  // then defers the file. The shared busy.dll is deferred without a box, so both boxes concern
  // busy.txt.
  WatchResult result = session_.Run(setup, {"s"}, {kYesButton, kNoButton});
  fs::remove(Host("C:\\Demo") + "/busy.txt.held");
  holder.join();

  ASSERT_EQ(result.boxes.size(), 2u) << result;
  for (const WatchedBox& box : result.boxes) {
    EXPECT_EQ(box.caption, "Demo 1.0 Setup");
    EXPECT_EQ(box.text, Fill(kInUseQuestion, "C:\\Demo\\busy.txt"));
    EXPECT_EQ(box.buttons, (std::vector<int>{kYesButton, kNoButton}));
  }
  EXPECT_EQ(ReadText(Host("C:\\Demo\\busy.txt")), "old contents") << "replaced only at the restart";
  EXPECT_EQ(ReadText(Host("C:\\Demo\\readme.txt")), "read me");
  std::vector<std::string> log = ReadLines(Host("C:\\Demo\\uninst.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "b,C:\\Demo\\readme.txt"), 1);
  // A file whose replacement is deferred gets no log line, so the uninstaller does not list it.
  EXPECT_EQ(std::count(log.begin(), log.end(), "b,C:\\Demo\\busy.txt"), 0) << "its replacement is not logged";

  session_.SimulateRestart();  // writes the registry files, then carries out the pending renames
  // The shared file was registered with a reference count of 1 even though its write was deferred.
  EXPECT_EQ(FindRegistryData(session_.prefix() + "/system.reg", kSharedDlls, "C:\\Demo\\shared\\busy.dll"),
            "dword:00000001");
  EXPECT_EQ(ReadText(Host("C:\\Demo\\busy.txt")), "new contents");
  EXPECT_EQ(ReadText(Host("C:\\Demo\\shared\\busy.dll")), "new library");
  // The deferred writes went through temporary copies, and the restart must have moved every one
  // of them into place.
  EXPECT_TRUE(TemporaryLeftovers(session_).empty()) << "the temporary copies were moved into place";
}

// A tmpfs of 64 KiB mapped as drive E:, part of it taken by a filler file.
class DiskFullTest : public FileConflictTest {
 protected:
  // mkdtemp fills in the XXXXXX. If mounting fails, the folder is removed and mount_point_ is
  // cleared, so TearDown does nothing for a skipped test.
  void SetUp() override {
    char folder[] = "/tmp/tlv-small-drive-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    mount_point_ = folder;
    if (mount("tmpfs", folder, "tmpfs", 0, "size=64k") != 0) {
      fs::remove(mount_point_);
      mount_point_.clear();
      GTEST_SKIP() << "cannot mount a small drive here (needs root): " << strerror(errno);
    }
    // A link in dosdevices makes the tmpfs appear to Wine as drive E:.
    fs::create_symlink(mount_point_, session_.prefix() + "/dosdevices/e:");
    // 40 KiB of filler leaves about 24 KiB on the 64 KiB drive, too little for the 48 KiB file;
    // once the filler is deleted, the file fits.
    WriteHostFile(mount_point_ + "/filler.bin", tlv::Bytes(40 * 1024, 0xEE));
    // A fixed seed gives the same random bytes on every run, so a short or misplaced write shows
    // up when the whole file is compared.
    std::mt19937 random(7);
    for (size_t i = 0; i < big_.size(); ++i) big_[i] = (uint8_t)random();
  }
  void TearDown() override {
    if (mount_point_.empty()) return;
    // MNT_DETACH unmounts even if Wine still holds something open on the drive.
    umount2(mount_point_.c_str(), MNT_DETACH);
    fs::remove(mount_point_);
  }
  tlv::SetupProgramContents BigFileContents() {
    tlv::SetupProgramContents contents = DemoContents();
    tlv::FileGroup data;
    data.destination = "E:\\Data";
    data.entries.push_back(tlv::MakeFileEntry("big.bin", 0, big_, tlv::StoreMode::Raw));
    contents.fileGroups.push_back(data);
    return contents;
  }

  std::string mount_point_;
  tlv::Bytes big_ = tlv::Bytes(48 * 1024);
};

// The handshake folder makes the program wait in the disk-full box until the filler is deleted.
// Only then is OK given, and the write is retried into the freed space.
TEST_F(DiskFullTest, OkAfterFreeingSpaceWritesTheWholeFile) {
  std::string setup = Place(BigFileContents());
  fs::create_directories(Host("C:\\") + "/handshake");
  session_.SetHandshakeFolder("C:\\handshake");
  std::thread boxes([&] { AtBox(1, [&] { fs::remove(mount_point_ + "/filler.bin"); }); });
  WatchResult result = session_.Run(setup, {"s"}, {kOkButton});
  boxes.join();

  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].caption, "Demo 1.0 Setup");
  EXPECT_EQ(result.boxes[0].text, Fill(kDiskFullQuestion, "E:\\Data\\big.bin"));
  EXPECT_EQ(result.boxes[0].buttons, (std::vector<int>{kOkButton, kCancelButton}));
  // The whole 48 KiB must be on the drive byte for byte, not just the part written before the
  // drive filled.
  EXPECT_EQ(ReadHostFile(mount_point_ + "/Data/big.bin"), big_);
  std::vector<std::string> log = ReadLines(Host("C:\\Demo\\uninst.log"));
  EXPECT_EQ(std::count(log.begin(), log.end(), "b,E:\\Data\\big.bin"), 1);
}

// Without a handshake folder, the box is answered Cancel at once, and the installation is undone
// from the log.
TEST_F(DiskFullTest, CancelUndoesTheInstallation) {
  std::string setup = Place(BigFileContents());
  WatchResult result = session_.Run(setup, {"s"}, {kCancelButton});

  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].text, Fill(kDiskFullQuestion, "E:\\Data\\big.bin"));
  // Both the partial big.bin and the Data folder created for it must be gone, while the filler
  // that was not part of the installation stays.
  EXPECT_FALSE(fs::exists(mount_point_ + "/Data")) << "folder and partial file are removed";
  EXPECT_TRUE(fs::exists(mount_point_ + "/filler.bin"));
  EXPECT_FALSE(fs::exists(Host("C:\\") + "/Demo")) << "everything the installation made is undone";
  EXPECT_TRUE(TemporaryLeftovers(session_).empty());
}

}  // namespace
}  // namespace tlv_e2e
