// Dialogs made from the packed templates by the system's own dialog manager: every described control
// exists with its id, class, text, styles and place, and every dialog is as large in pixels as its
// dialog units say.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "base/process_state.h"
#include "system/library_loader.h"
#include "ui/dialog_descriptions.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"

namespace {

INT_PTR CALLBACK QuietProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

INT_PTR CALLBACK EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM parameter) {
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, parameter);
  return TRUE;
}

struct KindExpectation {
  const char* window_class;
  DWORD type_mask;  // the bits that hold the control's type, and the type they must hold
  DWORD type;
  DWORD required;  // other styles that must be set
};

KindExpectation Expect(ControlKind kind) {
  // No WS_VSCROLL among them: list boxes, combo boxes and edits show their scroll bar, and with it the
  // style, only while the contents need it.
  const DWORD list_box = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_TABSTOP;
  const DWORD tree = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_CHECKBOXES;
  switch (kind) {
    case kPushButton: return {"Button", 0, 0, WS_TABSTOP};  // see ButtonTypeIsRight
    case kDefaultButton: return {"Button", 0, 0, WS_TABSTOP};
    case kCheckBox: return {"Button", BS_TYPEMASK, BS_AUTOCHECKBOX, WS_TABSTOP};
    case kGroupBox: return {"Button", BS_TYPEMASK, BS_GROUPBOX, 0};
    case kStaticLeft: return {"Static", SS_TYPEMASK, SS_LEFT, 0};
    case kStaticRight: return {"Static", SS_TYPEMASK, SS_RIGHT, 0};
    case kStaticCenter: return {"Static", SS_TYPEMASK, SS_CENTER, 0};
    case kStaticNoWrap: return {"Static", SS_TYPEMASK, SS_LEFTNOWORDWRAP, 0};
    case kEtchedLine: return {"Static", SS_TYPEMASK, SS_ETCHEDHORZ, 0};
    case kIcon: return {"Static", SS_TYPEMASK, SS_ICON, 0};
    case kEdit: return {"Edit", 0, 0, ES_AUTOHSCROLL | WS_TABSTOP};
    case kListBox: return {"ListBox", 0, 0, list_box};
    case kComboDropDown: return {"ComboBox", 3, CBS_DROPDOWN, CBS_AUTOHSCROLL | WS_TABSTOP};
    case kComboDropDownList: return {"ComboBox", 3, CBS_DROPDOWNLIST, WS_TABSTOP};
    case kProgressBar: return {"msctls_progress32", 0, 0, 0};
    case kTreeView: return {"SysTreeView32", 0, 0, tree | WS_TABSTOP};
    case kRichEdit: return {"RICHEDIT", 0, 0, ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_TABSTOP};
    default: return {"?", 0, 0, 0};
  }
}

// The progress bar is left out: it draws its frame whatever its style says.
bool HasEdge(ControlKind kind) {
  return kind == kEdit || kind == kListBox || kind == kTreeView || kind == kRichEdit;
}

// The dialog manager moves the default look to whichever push button has the focus, so a button's
// style alone does not tell; the dialog's default id does.
bool ButtonTypeIsRight(HWND dialog, HWND control, ControlKind kind, uint16_t id) {
  DWORD type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return false;
  LRESULT default_id = SendMessageA(dialog, DM_GETDEFID, 0, 0);
  bool is_default = HIWORD(default_id) == DC_HASDEFID && LOWORD(default_id) == id;
  return is_default == (kind == kDefaultButton);
}

// The dialog manager maps a control's place and its size each on their own, so the right edge can be
// one pixel off the mapped right edge; mapped the same way here.
RECT DialogUnitsToPixels(HWND dialog, int x, int y, int width, int height) {
  RECT place = {x, y, 0, 0};
  RECT size = {0, 0, width, height};
  MapDialogRect(dialog, &place);
  MapDialogRect(dialog, &size);
  return {place.left, place.top, place.left + size.right, place.top + size.bottom};
}

RECT RectInParent(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, GetParent(window), (POINT*)&rect, 2);
  return rect;
}

std::string TextOf(HWND window) {
  char text[512] = "";
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = "";
  GetClassNameA(window, name, sizeof name);
  return name;
}

void CheckControl(HWND dialog, HWND control, const ControlDescription& expected) {
  KindExpectation kind = Expect(expected.kind);
  DWORD style = GetWindowLongA(control, GWL_STYLE);
  DWORD ex_style = GetWindowLongA(control, GWL_EXSTYLE);
  EXPECT_EQ(GetDlgCtrlID(control), expected.id);
  EXPECT_EQ(lstrcmpiA(ClassOf(control).c_str(), kind.window_class), 0) << ClassOf(control);
  EXPECT_EQ(TextOf(control), expected.text);
  EXPECT_EQ(style & kind.type_mask, kind.type);
  EXPECT_EQ(style & kind.required, kind.required);
  if (expected.kind == kPushButton || expected.kind == kDefaultButton) {
    EXPECT_TRUE(ButtonTypeIsRight(dialog, control, expected.kind, expected.id));
  }
  if (HasEdge(expected.kind)) EXPECT_TRUE((style & WS_BORDER) || (ex_style & WS_EX_CLIENTEDGE));
  EXPECT_EQ((style & WS_VISIBLE) == 0, (expected.flags & kHidden) != 0);
  EXPECT_EQ((style & WS_DISABLED) != 0, (expected.flags & kDisabled) != 0);
  if (expected.kind == kListBox) EXPECT_EQ((style & LBS_SORT) != 0, (expected.flags & kSorted) != 0);
  if (expected.kind == kComboDropDown || expected.kind == kComboDropDownList) {
    EXPECT_EQ((style & CBS_SORT) != 0, (expected.flags & kSorted) != 0);
  }
  if (ClassOf(control) == "Static") EXPECT_EQ((style & SS_NOPREFIX) != 0, (expected.flags & kNoPrefix) != 0);

  RECT wanted = DialogUnitsToPixels(dialog, expected.x, expected.y, expected.width, expected.height);
  RECT actual = RectInParent(control);
  EXPECT_EQ(actual.left, wanted.left);
  EXPECT_EQ(actual.top, wanted.top);
  // A combo box is as high as its closed field, an icon as large as its icon, and Wine gives an etched
  // line a static edge and two pixels more width for it.
  if (expected.kind != kIcon && expected.kind != kEtchedLine) EXPECT_EQ(actual.right, wanted.right);
  bool is_combo = expected.kind == kComboDropDown || expected.kind == kComboDropDownList;
  if (expected.kind != kIcon && !is_combo) EXPECT_EQ(actual.bottom, wanted.bottom);
}

void CheckDialog(HWND dialog, const DialogDescription& expected) {
  RECT client;
  GetClientRect(dialog, &client);
  RECT wanted = DialogUnitsToPixels(dialog, 0, 0, expected.width, expected.height);
  EXPECT_EQ(client.right, wanted.right);
  EXPECT_EQ(client.bottom, wanted.bottom);
  EXPECT_GT(client.right, expected.width);  // the units were mapped, not taken as pixels

  DWORD style = GetWindowLongA(dialog, GWL_STYLE);
  DWORD ex_style = GetWindowLongA(dialog, GWL_EXSTYLE);
  if (expected.kind == kPageDialog) {
    EXPECT_EQ(style & (WS_CHILD | WS_CAPTION), (DWORD)WS_CHILD);
    EXPECT_TRUE(ex_style & WS_EX_CONTROLPARENT);
    RECT place = RectInParent(dialog);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
  } else {
    EXPECT_EQ(style & (WS_POPUP | WS_CAPTION | WS_SYSMENU), (DWORD)(WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_TRUE(ex_style & WS_EX_DLGMODALFRAME);
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, expected.kind == kFrameDialog);
    if (expected.kind == kFrameDialog) EXPECT_TRUE(ex_style & WS_EX_CONTROLPARENT);
    EXPECT_EQ(TextOf(dialog), expected.caption);
  }

  LOGFONTA font = {};
  GetObjectA((HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0), sizeof font, &font);
  EXPECT_STREQ(font.lfFaceName, "MS Sans Serif");
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(font.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);

  // Controls come in template order; a combo box's own edit field is a grandchild and not counted.
  size_t index = 0;
  for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
    if (ClassOf(control) == "#32770") continue;  // a page in its frame
    ASSERT_LT(index, expected.controls.size());
    SCOPED_TRACE("control " + std::to_string(index) + ", id " + std::to_string(expected.controls[index].id));
    CheckControl(dialog, control, expected.controls[index]);
    ++index;
  }
  EXPECT_EQ(index, expected.controls.size());
}

uint16_t FrameOf(uint16_t page) {
  return page >= kLanguageTemplate + kCompactSet ? kWizardFrame + kCompactSet : kWizardFrame;
}

class PackedDialogs : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_process.module = GetModuleHandleA(nullptr);
    InitializeCommonControls();
    LoadSystemLibrary("RichEd32.Dll");
  }
};

TEST_F(PackedDialogs, EveryTemplateMakesItsControlsAsDescribed) {
  for (const DialogDescription& dialog : DialogDescriptions()) {
    SCOPED_TRACE("template " + std::to_string(dialog.id));
    HWND parent = nullptr;
    if (dialog.kind == kPageDialog) {
      parent = CreatePackedDialog(FrameOf(dialog.id), nullptr, QuietProcedure, 0);
      ASSERT_NE(parent, nullptr);
    }
    HWND window = CreatePackedDialog(dialog.id, parent, QuietProcedure, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetParent(window), parent);
    CheckDialog(window, dialog);
    DestroyWindow(parent ? parent : window);
  }
}

// The page lies at the frame's origin, covers its width and ends where the footer begins.
TEST_F(PackedDialogs, APageFillsItsFrameDownToTheFooter) {
  for (const DialogDescription& page : DialogDescriptions()) {
    if (page.kind != kPageDialog) continue;
    SCOPED_TRACE("template " + std::to_string(page.id));
    HWND frame = CreatePackedDialog(FrameOf(page.id), nullptr, QuietProcedure, 0);
    HWND window = CreatePackedDialog(page.id, frame, QuietProcedure, 0);
    ASSERT_TRUE(frame && window);
    RECT frame_client, page_place = RectInParent(window);
    GetClientRect(frame, &frame_client);
    RECT footer = RectInParent(GetDlgItem(frame, kFooterLine));
    EXPECT_EQ(page_place.left, 0);
    EXPECT_EQ(page_place.top, 0);
    EXPECT_GE(page_place.right, frame_client.right);
    EXPECT_EQ(page_place.bottom, footer.top);
    DestroyWindow(frame);
  }
}

TEST_F(PackedDialogs, ModalDialogsEndWithTheirResultAndMissingTemplatesFail) {
  EXPECT_EQ(ShowPackedDialog(kQuestionDialog, nullptr, EndAtOnce, 3), 3);
  EXPECT_EQ(ShowPackedDialog(kUninstallTemplate, nullptr, EndAtOnce, 2), 2);
  EXPECT_EQ(ShowPackedDialog(133, nullptr, EndAtOnce, 3), -1);  // pages 133, 134, 136 have none
  EXPECT_EQ(CreatePackedDialog(136, nullptr, QuietProcedure, 0), nullptr);
}

}  // namespace
