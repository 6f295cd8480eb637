// The shell's folder browser, started at a folder and answered from another thread.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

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

// The text of the folder the browser's tree has selected, "" while there is none.
std::string SelectedFolder(HWND browser) {
  HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
  HTREEITEM item = tree ? (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0) : nullptr;
  char text[MAX_PATH] = "";
  TVITEMA request = {};
  request.mask = TVIF_TEXT;
  request.hItem = item;
  request.pszText = text;
  request.cchTextMax = sizeof(text);
  if (item) SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&request);
  return text;
}

// Waits up to five seconds for the browser and for its tree to reach the start folder (the tree fills
// itself after the dialog is up, slowly on a busy machine), notes whether it shows the title and whether
// the start folder was reached, then presses the button.
void Press(int button, bool* titled, bool* reached) {
  HWND browser = nullptr;
  for (int i = 0; i < 500 && !(browser = FindWindowA("#32770", nullptr)); ++i) Sleep(10);
  if (!browser) return;
  SendMessageA(browser, WM_NULL, 0, 0);  // returns once the browser has set itself up
  bool at_start = false;
  for (int i = 0; i < 500 && !(at_start = SelectedFolder(browser) == "tlv_browse"); ++i) Sleep(10);
  if (reached) *reached = at_start;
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

// Wine's browser now and then stays at its root on a busy machine, whatever it is asked to select; a
// browser that never reaches the start folder in three tries is a fault.
TEST_F(FolderBrowserTest, OkTakesTheStartFolder) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    bool titled = false;
    bool reached = false;
    std::thread presser(Press, IDOK, &titled, &reached);
    char chosen[MAX_PATH] = "";
    bool found = BrowseForFolder(nullptr, kTitle, start_.c_str(), chosen);
    presser.join();
    EXPECT_TRUE(titled);
    ASSERT_TRUE(found);
    if (!reached) continue;
    EXPECT_EQ(lstrcmpiA(chosen, start_.c_str()), 0) << chosen;
    return;
  }
  ADD_FAILURE() << "the browser never reached the start folder";
}

TEST_F(FolderBrowserTest, CancelChoosesNothing) {
  bool titled = false;
  std::thread presser(Press, IDCANCEL, &titled, nullptr);
  char chosen[MAX_PATH] = "untouched";
  EXPECT_FALSE(BrowseForFolder(nullptr, kTitle, start_.c_str(), chosen));
  presser.join();
  EXPECT_STREQ(chosen, "untouched");
}

}  // namespace
