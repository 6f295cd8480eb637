// The end-to-end machinery itself, proved with box_probe: a small program that shows the message boxes its
// arguments ask for and exits with the id of the last button pressed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "wine_session.h"

namespace tlv_e2e {
namespace {

using std::chrono::milliseconds;

// The probe's host path under TLV_WINDOWS_BIN_DIR. Most tests hand this host path straight to Run,
// while the first copies the file into the prefix and runs the copy by its Windows path.
const std::string kBoxProbe = std::string(TLV_WINDOWS_BIN_DIR) + "/box_probe.exe";

class HarnessTest : public testing::Test {
 protected:
  // The fixture gives each test a fresh session. A test that needs another Windows release builds
  // a second WineSession beside it.
  WineSession session_;
};

// Substring search over every recorded error. An empty error list gives false.
bool HasErrorContaining(const WatchResult& result, const std::string& part) {
  for (const std::string& error : result.errors) {
    if (error.find(part) != std::string::npos) return true;
  }
  return false;
}

// The answers 7 and 6 go to the first two boxes in order. The third box gets no answer and takes
// its default, Cancel (2) of okcancel. That makes 2 the exit code, the id of the last button
// pressed.
TEST_F(HarnessTest, RecordsTextsExactlyAndPressesAnswersInOrderThenDefaults) {
  // Run from the desktop as a user would: also proves CopyIn and Windows paths.
  std::string setup = session_.CopyIn(kBoxProbe, session_.UserProfile() + "\\Desktop", "setup.exe");
  WatchResult result = session_.Run(setup,
                                    {"Tab\\there \\\\ and|Line one\\nLine\\ttwo, \"quoted\"|yesno",
                                     "Größe|© 2003|yesnocancel", "Third|Plain|okcancel"},
                                    {7, 6});

  // Buttons are listed by ascending id, whatever the box's own order: yesnocancel gives 2, 6, 7.
  std::vector<WatchedBox> expected = {
      {"Tab\there \\ and", "Line one\nLine\ttwo, \"quoted\"", {6, 7}, 7},
      {"Größe", "© 2003", {2, 6, 7}, 6},
      {"Third", "Plain", {1, 2}, 2},
  };
  EXPECT_EQ(result.boxes, expected) << result;
  EXPECT_EQ(result.exit_code, 2u) << result;
  EXPECT_FALSE(result.timed_out);
  EXPECT_TRUE(result.errors.empty()) << result;
}

// The default follows a fallback. Cancel is pressed if the box offers it, else No, else OK, else
// its first button: abortretryignore has none of the first three and presses Abort (3).
TEST_F(HarnessTest, PressesCancelElseNoElseOkElseTheFirstButton) {
  struct Case {
    const char* style;
    std::vector<int> buttons;
    int pressed;
  };
  const Case cases[] = {
      {"ok", {1}, 1},
      {"okcancel", {1, 2}, 2},
      {"yesno", {6, 7}, 7},
      {"yesnocancel", {2, 6, 7}, 2},
      {"retrycancel", {2, 4}, 2},
      {"abortretryignore", {3, 4, 5}, 3},
  };
  std::vector<std::string> arguments;
  std::vector<WatchedBox> expected;
  for (const Case& c : cases) {
    // Each box's caption is its style name, so a failed comparison shows which style went wrong.
    arguments.push_back(std::string(c.style) + "|text|" + c.style);
    expected.push_back({c.style, "text", c.buttons, c.pressed});
  }

  // No answers are given, so every box takes its default. The last one, abortretryignore, presses
  // 3 and sets the exit code.
  WatchResult result = session_.Run(kBoxProbe, arguments);

  EXPECT_EQ(result.boxes, expected) << result;
  EXPECT_EQ(result.exit_code, 3u) << result;
}

TEST_F(HarnessTest, AnswerThatTheBoxDoesNotOfferIsReportedAndTheDefaultPressed) {
  // Answer 6 is not offered by an ok box, whose only button is 1. It is reported as an error
  // naming "answer 6", and OK is pressed, giving exit code 1.
  WatchResult result = session_.Run(kBoxProbe, {"Notice|Done.|ok"}, {6});

  ASSERT_EQ(result.boxes.size(), 1u) << result;
  EXPECT_EQ(result.boxes[0].pressed, 1);
  EXPECT_TRUE(HasErrorContaining(result, "answer 6")) << result;
  EXPECT_EQ(result.exit_code, 1u) << result;
}

// An uninstaller hands over to a copy of itself and exits before the copy shows anything.
TEST_F(HarnessTest, FollowsBoxesOfAProcessStartedByTheProgramAfterTheProgramEnded) {
  // The box comes from the spawned copy, answered 6. The exit code stays 0, so it is the started
  // program's and not the copy's.
  WatchResult result = session_.Run(kBoxProbe, {"--spawn", "Second|From the second process|yesno"}, {6});

  std::vector<WatchedBox> expected = {{"Second", "From the second process", {6, 7}, 6}};
  EXPECT_EQ(result.boxes, expected) << result;
  EXPECT_EQ(result.exit_code, 0u) << result;
}

TEST_F(HarnessTest, ReportsTimeoutAndKillsAProgramThatNeverEnds) {
  auto start = std::chrono::steady_clock::now();
  // The first box is answered by default, then --hang never returns. The 2000 ms limit must end
  // the run with a kill.
  WatchResult hung = session_.Run(kBoxProbe, {"Before|hanging|ok", "--hang"}, {}, milliseconds(2000));
  auto elapsed = std::chrono::steady_clock::now() - start;

  EXPECT_TRUE(hung.timed_out) << hung;
  EXPECT_FALSE(hung.exit_code.has_value()) << hung;
  EXPECT_EQ(hung.boxes.size(), 1u) << hung;
  EXPECT_TRUE(hung.errors.empty()) << hung;
  // The 15 s bound only checks that the kill follows the timeout promptly, allowing for session
  // start and teardown.
  EXPECT_LT(elapsed, std::chrono::seconds(15));

  // The session stays usable after the kill.
  WatchResult next = session_.Run(kBoxProbe, {"After|the kill|ok"});
  EXPECT_EQ(next.exit_code, 1u) << next;
}

TEST_F(HarnessTest, EachPrefixReportsTheWindowsVersionSetForIt) {
  // A separate prefix set to win98, independent of session_.
  WineSession old_windows("win98");
  WatchResult in_old = old_windows.Run(kBoxProbe, {"--show-windows-version"});
  WatchResult in_default = session_.Run(kBoxProbe, {"--show-windows-version"});
  // Changes session_'s existing prefix, so only runs made after this call see winxp.
  session_.SetWindowsVersion("winxp");
  WatchResult after_change = session_.Run(kBoxProbe, {"--show-windows-version"});

  ASSERT_EQ(in_old.boxes.size(), 1u) << in_old;
  ASSERT_EQ(in_default.boxes.size(), 1u) << in_default;
  ASSERT_EQ(after_change.boxes.size(), 1u) << after_change;
  EXPECT_EQ(in_old.boxes[0].text, "4.10");
  EXPECT_NE(in_default.boxes[0].text, "4.10");
  EXPECT_EQ(after_change.boxes[0].text, "5.1");
}

TEST_F(HarnessTest, ProgramThatCannotStartIsAnErrorNotAnExit) {
  // No file exists at this Windows path. The result must carry a "cannot start" error, with no
  // exit code and no timeout.
  WatchResult result = session_.Run("C:\\missing\\setup.exe");

  EXPECT_TRUE(HasErrorContaining(result, "cannot start")) << result;
  EXPECT_FALSE(result.exit_code.has_value());
  EXPECT_FALSE(result.timed_out);
}

TEST_F(HarnessTest, MapsPathsBetweenWindowsAndHost) {
  const std::string drive_c = session_.DriveC();
  std::string profile = session_.UserProfile();
  // The last component of the profile path, the prefix's user name.
  std::string name = profile.substr(profile.rfind('\\') + 1);

  // Components are matched without regard to case against existing folders. The host spelling
  // comes back: "USERS" becomes "users", "desktop" becomes "Desktop".
  EXPECT_EQ(session_.ToHostPath("c:\\USERS\\" + name + "\\desktop"), drive_c + "/users/" + name + "/Desktop");
  // Forward slashes are accepted. Components that do not exist are kept as written.
  EXPECT_EQ(session_.ToHostPath("C:/Program Files/New Folder/a.txt"), drive_c + "/Program Files/New Folder/a.txt");
  EXPECT_TRUE(std::filesystem::is_directory(session_.ToHostPath("Z:\\tmp")));
  // ".." is resolved, and the drive_c folder maps back to C:.
  EXPECT_EQ(session_.ToWindowsPath(drive_c + "/Program Files/x/../a b.txt"), "C:\\Program Files\\a b.txt");
  // A drive root keeps its trailing backslash.
  EXPECT_EQ(session_.ToWindowsPath(drive_c), "C:\\");
  // Host paths outside drive_c map under Z:.
  EXPECT_EQ(session_.ToWindowsPath("/opt/data/f.txt"), "Z:\\opt\\data\\f.txt");
  // A path without a drive letter is rejected with invalid_argument.
  EXPECT_THROW(session_.ToHostPath("Program Files\\a.txt"), std::invalid_argument);
}

}  // namespace
}  // namespace tlv_e2e
