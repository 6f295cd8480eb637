// The destination page's check before it lets the user go on: a path that is not full, a drive that does
// not exist and too little free space each keep the page with their message; exactly the required free
// bytes pass. The free space is made exact on a small memory file system mounted as drive R:, which needs
// the right to mount (root in CI); without it that test is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host_files.h"
#include "package_writer.h"
#include "wine_session.h"
#include "wizard_package.h"
#include "wizard_run.h"

namespace tlv_e2e {
namespace {

namespace fs = std::filesystem;

const int kDestinationEdit = 1018;
const int kAvailableSize = 1008;
const char kNotFullPath[] =
    "The installation folder must be a full path with a drive letter, for example C:\\Program Files\\Product.";
const char kDriveMissing[] = "The target drive does not exist.";
const char kNotEnoughSpace[] = "There is not enough free space on the target drive.";

WizardPackage ShortPackage() {
  WizardPackage package;
  package.disabled_pages = {"language", "licence", "readme", "shortcuts"};
  return package;
}

// Types each path, presses Next and answers the box; then gives up on the wizard.
std::vector<WizardStep> TryPaths(const std::vector<std::string>& paths) {
  const WizardTexts& t = EnglishTexts();
  std::vector<WizardStep> steps = {wizard::WaitPage(t.welcome), wizard::Click(kWizardNext)};
  for (size_t i = 0; i < paths.size(); ++i) {
    steps.push_back(wizard::WaitPage(t.destination));
    steps.push_back(wizard::SetText(kDestinationEdit, paths[i]));
    steps.push_back(wizard::Click(kWizardNext));
    steps.push_back(wizard::Answer(kOkButton));
    steps.push_back(wizard::State("after-" + std::to_string(i)));
  }
  steps.push_back(wizard::Click(kWizardCancel));
  steps.push_back(wizard::Answer(kYesButton));
  steps.push_back(wizard::WaitEnd());
  return steps;
}

TEST(WizardDestination, PathsThatAreNotFullOrOnNoDriveKeepThePage) {
  WineSession session;
  std::string setup = BuildWizardSetup(ShortPackage(), session.prefix() + "/package");
  const std::vector<std::string> paths = {"Program Files\\Demo", "C:\\Demo\\*", "C:relative", "Q:\\Demo"};
  WizardResult result = RunWizard(session, setup, {}, TryPaths(paths));
  ASSERT_TRUE(result.Completed()) << result;
  const std::vector<std::string> messages = {kNotFullPath, kNotFullPath, kNotFullPath, kDriveMissing};
  ASSERT_EQ(result.boxes.size(), paths.size() + 1) << result;
  for (size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(result.boxes[i].caption, EnglishTexts().caption);
    EXPECT_EQ(result.boxes[i].text, messages[i]);
    EXPECT_EQ(result.boxes[i].buttons, std::vector<int>{kOkButton});
    // The page stays, with the path as typed.
    const WizardState& state = result.State("after-" + std::to_string(i));
    EXPECT_EQ(state.PageTitle(), EnglishTexts().destination);
    EXPECT_EQ(state.PageText(kDestinationEdit), paths[i]);
  }
}

// A memory file system of its own, removed again at the end.
class SmallDrive {
 public:
  explicit SmallDrive(const std::string& folder) : folder_(folder) {
    fs::create_directories(folder);
    mounted_ = mount("tlv-small", folder.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~SmallDrive() {
    if (mounted_) umount(folder_.c_str());
  }
  bool mounted() const { return mounted_; }
  unsigned long long FreeBytes() const {
    struct statvfs status;
    if (statvfs(folder_.c_str(), &status) != 0) return 0;
    return static_cast<unsigned long long>(status.f_bavail) * status.f_frsize;
  }
  // Fills the drive until exactly `free` bytes (a multiple of its block size) are left.
  bool LeaveFree(unsigned long long free) {
    unsigned long long now = FreeBytes();
    if (now < free) return false;
    std::ofstream filler(folder_ + "/filler", std::ios::binary);
    std::string block(now - free, 'f');
    filler.write(block.data(), static_cast<std::streamsize>(block.size()));
    filler.close();
    return FreeBytes() == free;
  }

 private:
  std::string folder_;
  bool mounted_ = false;
};

// The setup program with the installed size in its package header set to `bytes`.
std::string WithRequiredSize(const std::string& setup, std::uint32_t bytes, const std::string& copy) {
  std::vector<std::uint8_t> program = ReadHostFile(setup);
  std::uint32_t package = program[tlv::kPackageOffsetField] | (program[tlv::kPackageOffsetField + 1] << 8);
  for (int i = 0; i < 4; ++i) program[package + 8 + i] = static_cast<std::uint8_t>(bytes >> (8 * i));
  tlv::UpdateChecksum(program);
  WriteHostFile(copy, program);
  return copy;
}

TEST(WizardDestination, ExactlyTheRequiredFreeBytesPass) {
  WineSession session;
  SmallDrive drive(session.prefix() + "/small-drive");
  if (!drive.mounted()) GTEST_SKIP() << "cannot mount a small memory file system here (needs root)";
  fs::create_symlink(session.prefix() + "/small-drive", session.prefix() + "/dosdevices/r:");
  const std::uint32_t kRequired = 1 << 20;
  ASSERT_TRUE(drive.LeaveFree(kRequired));

  std::string setup = BuildWizardSetup(ShortPackage(), session.prefix() + "/package");
  const WizardTexts& t = EnglishTexts();
  // One byte more than is free: refused.
  std::string greedy = WithRequiredSize(setup, kRequired + 1, session.prefix() + "/greedy.exe");
  WizardResult refused = RunWizard(session, greedy, {}, TryPaths({"R:\\Demo"}));
  ASSERT_TRUE(refused.Completed()) << refused;
  ASSERT_FALSE(refused.boxes.empty()) << refused;
  EXPECT_EQ(refused.boxes[0].text, kNotEnoughSpace);
  EXPECT_EQ(refused.State("after-0").PageText(kAvailableSize), "1024 Kb");

  // Exactly what is free: the wizard goes on to the ready page.
  std::string exact = WithRequiredSize(setup, kRequired, session.prefix() + "/exact.exe");
  ASSERT_EQ(drive.FreeBytes(), kRequired);
  WizardResult passed = RunWizard(session, exact, {}, {
      wizard::WaitPage(t.welcome),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.destination),
      wizard::SetText(kDestinationEdit, "R:\\Demo"),
      wizard::Click(kWizardNext),
      wizard::WaitPage(t.ready),
      wizard::Click(kWizardCancel),
      wizard::Answer(kYesButton),
      wizard::WaitEnd(),
  });
  ASSERT_TRUE(passed.Completed()) << passed;
  ASSERT_EQ(passed.boxes.size(), 1u) << passed;
  EXPECT_EQ(passed.boxes[0].text, t.quit_question);
}

}  // namespace
}  // namespace tlv_e2e
