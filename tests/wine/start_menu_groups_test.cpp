// The list of existing Start-menu folders on the shortcuts page, filled in the page's own list box
// (standard set, sorted) and combo box (compact set, in the order added).
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "package/folder_macros.h"
#include "package/package_state.h"
#include "support/test_files.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"
#include "ui/start_menu_groups.h"
#include "uninstall/folder_delete.h"

namespace {

INT_PTR CALLBACK QuietProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

class GroupListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = TempFolder() + "\\tlv_groups";
    DeleteFolderTree(base_.c_str());
    const std::string shared = base_ + "\\Common Programs", own = base_ + "\\Programs";
    for (const std::string& folder : {base_, shared, own, shared + "\\Accessories", shared + "\\Games",
                                      shared + "\\Tool", own + "\\accessories", own + "\\Mine",
                                      own + "\\TOOL"}) {
      CreateDirectoryA(folder.c_str(), nullptr);
    }
    std::ofstream(shared + "\\Readme.lnk") << "a file, not a folder";
    g_package.folder_macro_paths.Create(8);
    g_package.folder_macro_paths.Set(kCommonProgramsMacro, shared.c_str());
    g_package.folder_macro_paths.Set(kProgramsMacro, own.c_str());
  }
  void TearDown() override {
    if (frame_) DestroyWindow(frame_);
    g_package.folder_macro_paths.Destroy();
    DeleteFolderTree(base_.c_str());
  }
  // The list of the shortcuts page of a set, holding the group as the page puts it there first.
  HWND MakeList(uint16_t set, int id, UINT add, const char* group) {
    frame_ = CreateWindowA("STATIC", "frame", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr, nullptr, nullptr);
    HWND page = CreatePackedDialog(kShortcutsTemplate + set, frame_, QuietProcedure, 0);
    HWND list = GetDlgItem(page, id);
    SendMessageA(list, add, 0, (LPARAM)group);
    return list;
  }
  static std::vector<std::string> Items(HWND list, UINT count_message, UINT text_message) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, count_message, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char text[MAX_PATH] = "";
      SendMessageA(list, text_message, i, (LPARAM)text);
      items.push_back(text);
    }
    return items;
  }
  std::string base_;
  HWND frame_ = nullptr;  // the page's parent, as the wizard frame is
};

// The group is also a shared folder and a folder of the user's: it stays listed once, as do the user's
// folders that differ from shared ones only in letter case.
TEST_F(GroupListTest, SortedListHoldsEveryFolderOnce) {
  HWND list = MakeList(0, kGroupList, LB_ADDSTRING, "Tool");
  ASSERT_TRUE(list);
  FillGroupList(list, false, "Tool");
  EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT),
            (std::vector<std::string>{"Accessories", "Games", "Mine", "Tool"}));
}

TEST_F(GroupListTest, ComboListsGroupThenSharedThenOwnFolders) {
  HWND combo = MakeList(kCompactSet, kGroupCombo, CB_ADDSTRING, "tool");
  ASSERT_TRUE(combo);
  FillGroupList(combo, true, "tool");
  std::vector<std::string> items = Items(combo, CB_GETCOUNT, CB_GETLBTEXT);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], "tool");
  // A folder listing comes in the file system's order.
  EXPECT_EQ(std::set<std::string>(items.begin() + 1, items.begin() + 3),
            (std::set<std::string>{"Accessories", "Games"}));
  EXPECT_EQ(items[3], "Mine");
}

// Folders that cannot be listed add nothing.
TEST_F(GroupListTest, MissingFoldersAddNothing) {
  HWND list = MakeList(0, kGroupList, LB_ADDSTRING, "Tool");
  g_package.folder_macro_paths.Set(kCommonProgramsMacro, (base_ + "\\none").c_str());
  g_package.folder_macro_paths.Set(kProgramsMacro, (base_ + "\\none").c_str());
  FillGroupList(list, false, "Tool");
  EXPECT_EQ(Items(list, LB_GETCOUNT, LB_GETTEXT), std::vector<std::string>{"Tool"});
}

}  // namespace
