// Free space of a drive, and the status texts that a worker shows on its page.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/process_state.h"
#include "system/free_space.h"
#include "ui/free_space_text.h"
#include "ui/status_text.h"

namespace {

TEST(FreeSpace, KnownDriveHasSpaceAndUnknownDriveNone) {
  ULARGE_INTEGER available;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &available, nullptr, nullptr));
  uint64_t free_space = GetFreeSpace("C:");
  EXPECT_GT(free_space, 0u);
  // Other processes write meanwhile; the two readings are still of the same order.
  EXPECT_LT(free_space > available.QuadPart ? free_space - available.QuadPart : available.QuadPart - free_space,
            available.QuadPart / 10 + 1);
  EXPECT_EQ(GetFreeSpace("Q:"), 0u);
}

// A frame, a page at its origin, and a text control on the page.
class StatusTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = CreateWindowA("STATIC", "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                           nullptr, nullptr);
    page_ = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 250, frame_, nullptr, nullptr,
                          nullptr);
    control_ = CreateWindowA("STATIC", "old", WS_CHILD | WS_VISIBLE, 20, 30, 200, 15, page_, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(frame_ && page_ && control_);
    UpdateWindow(frame_);
    ValidateRect(frame_, nullptr);
  }
  void TearDown() override {
    DestroyWindow(frame_);
    g_process.silent = 0;
  }
  std::string ControlText() {
    char text[64] = "";
    GetWindowTextA(control_, text, sizeof(text));
    return text;
  }
  HWND frame_ = nullptr, page_ = nullptr, control_ = nullptr;
};

TEST_F(StatusTextTest, TextIsSetAndShownAtOnce) {
  ShowStatusText(page_, control_, "Copying files...");
  EXPECT_EQ(ControlText(), "Copying files...");
  RECT dirty;
  EXPECT_FALSE(GetUpdateRect(page_, &dirty, FALSE));
}

// Transparent texts take their background from the window behind them, which repaints their area.
TEST_F(StatusTextTest, ControlAreaIsInvalidatedInParentOrFrame) {
  struct Case {
    bool in_parent;
    HWND repainted;
  } cases[] = {{false, frame_}, {true, page_}};
  for (const Case& c : cases) {
    ValidateRect(frame_, nullptr);
    ValidateRect(page_, nullptr);
    InvalidateControl(control_, c.in_parent);
    RECT dirty = {};
    ASSERT_TRUE(GetUpdateRect(c.repainted, &dirty, FALSE)) << c.in_parent;
    EXPECT_EQ(dirty.left, 20);
    EXPECT_EQ(dirty.top, 30);
    EXPECT_EQ(dirty.right, 220);
    EXPECT_EQ(dirty.bottom, 45);
    // The frame's invalidation reaches the page as well (it does not clip its children); the page's
    // stays inside the page.
    if (c.in_parent) EXPECT_FALSE(GetUpdateRect(frame_, &dirty, FALSE));
  }
}

TEST_F(StatusTextTest, ControlOfTheDialogIsInvalidatedByItsId) {
  SetWindowLongPtrA(control_, GWLP_ID, 1008);
  ValidateRect(frame_, nullptr);
  InvalidateDlgItem(page_, 1008, false);
  RECT dirty = {};
  ASSERT_TRUE(GetUpdateRect(frame_, &dirty, FALSE));
  EXPECT_EQ(dirty.left, 20);
  EXPECT_EQ(dirty.bottom, 45);
  // A page without the control repaints nothing (a null window would mean the whole screen).
  ValidateRect(frame_, nullptr);
  InvalidateDlgItem(page_, 1009, false);
  EXPECT_FALSE(GetUpdateRect(frame_, &dirty, FALSE));
}

TEST_F(StatusTextTest, FreeSpaceOfADriveIsShownInItsUnit) {
  ShowFreeSpace("C:\\", control_);
  std::string shown = ControlText();
  char expected[16];
  FormatFreeSpace(GetFreeSpace("C:\\"), expected);
  // Other processes write meanwhile: the unit and the order of the number must agree.
  EXPECT_EQ(shown.substr(shown.size() - 3), std::string(expected).substr(strlen(expected) - 3));
  EXPECT_NEAR(atof(shown.c_str()), atof(expected), atof(expected) / 10 + 1);
  ShowFreeSpace("Q:\\", control_);
  EXPECT_EQ(ControlText(), "0 Kb");
}

TEST_F(StatusTextTest, SilentRunShowsNothing) {
  g_process.silent = 1;
  ShowStatusText(page_, control_, "Copying files...");
  EXPECT_EQ(ControlText(), "old");
}

}  // namespace
