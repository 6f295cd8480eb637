// The shell's folder browser, started at a folder and answered from another thread.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "support/test_files.h"
#include "system/library_loader.h"
#include "ui/folder_browser.h"

namespace {

const char kTitle[] = "Choose the installation folder";

BOOL CALLBACK FindTitle(HWND child, LPARAM found) {
  char text[128] = "";
  GetWindowTextA(child, text, sizeof(text));
  if (std::string(text) == kTitle) *(bool*)found = true;
  return TRUE;
}

// Waits up to five seconds for the browser, notes whether it shows the title, then presses the button.
void Press(int button, bool* titled) {
  HWND browser = nullptr;
  for (int i = 0; i < 500 && !(browser = FindWindowA("#32770", nullptr)); ++i) Sleep(10);
  if (!browser) return;
  SendMessageA(browser, WM_NULL, 0, 0);  // returns once the browser has set itself up
  EnumChildWindows(browser, FindTitle, (LPARAM)titled);
  PostMessageA(browser, WM_COMMAND, button, 0);
}

class FolderBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadShellFolderFunctions());
    start_ = TempFolder() + "\\tlv_browse";
    CreateDirectoryA(start_.c_str(), nullptr);
  }
  void TearDown() override { RemoveDirectoryA(start_.c_str()); }
  std::string start_;
};

TEST_F(FolderBrowserTest, OkTakesTheStartFolder) {
  bool titled = false;
  std::thread presser(Press, IDOK, &titled);
  char chosen[MAX_PATH] = "";
  bool found = BrowseForFolder(nullptr, kTitle, start_.c_str(), chosen);
  presser.join();
  EXPECT_TRUE(titled);
  ASSERT_TRUE(found);
  EXPECT_EQ(lstrcmpiA(chosen, start_.c_str()), 0) << chosen;
}

TEST_F(FolderBrowserTest, CancelChoosesNothing) {
  bool titled = false;
  std::thread presser(Press, IDCANCEL, &titled);
  char chosen[MAX_PATH] = "untouched";
  EXPECT_FALSE(BrowseForFolder(nullptr, kTitle, start_.c_str(), chosen));
  presser.join();
  EXPECT_STREQ(chosen, "untouched");
}

}  // namespace
