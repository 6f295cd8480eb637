// The full-screen background window: where its text lines and bitmaps land (painted into a memory
// picture, which Wine's null driver draws like any other), its gradient, and the system commands it
// refuses or turns into the wizard's Cancel.
#include <gtest/gtest.h>
#include <windows.h>

#include <list>
#include <string>
#include <vector>

#include "base/columns.h"
#include "base/memory.h"
#include "base/process_state.h"
#include "package/background_records.h"
#include "package/package_state.h"
#include "package/settings_records.h"
#include "package/variables.h"
#include "system/bitmaps.h"
#include "support/canvas.h"
#include "ui/background_window.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

namespace {

// Every line and the font that TextSize measures use this size, so measured extents match the
// painted ones.
const int kPoints = 20;

// The lines below are all "HHHH" in bold Tahoma of kPoints: only their colours and anchors differ.
std::string Line(const char* anchors, COLORREF colour, const char* shadow = "") {
  char line[160];
  // The colour is written as 0xRRGGBB, while COLORREF keeps red in the low byte; kRed gives
  // 0xFF0000. The shadow text is appended after the colour field.
  wsprintfA(line, "\"HHHH\",%s,Tahoma,%d,,7,,,0x%06X%s", anchors, kPoints,
            (unsigned)(GetRValue(colour) << 16 | GetGValue(colour) << 8 | GetBValue(colour)), shadow);
  return line;
}

const COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255);
enum Channel { kRedInk, kGreenInk, kBlueInk };

// The size of "HHHH" in that font, measured here on its own.
SIZE TextSize(HDC dc) {
  // The negative height asks for a character height: at 96 dpi, 20 points gives MulDiv(20, 96, 72)
  // = 27, so -27. Weight 700 is bold.
  HFONT font = CreateFontA(-MulDiv(kPoints, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, 700, FALSE, FALSE,
                           FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                           DEFAULT_PITCH, "Tahoma");
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  GetTextExtentPoint32A(dc, "HHHH", 4, &size);
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  // The full font height is used as the line step in the stacking tests.
  size.cy = metrics.tmHeight;
  SelectObject(dc, old);
  DeleteObject(font);
  return size;
}

// A 24-bit BMP file of one colour.
std::vector<uint8_t> SolidBmp(int width, int height, COLORREF colour, bool top_down) {
  // BMP rows are padded to 4 bytes: a width of 10 gives 30 bytes, rounded up to 32.
  int row = (width * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte info header. Only the signature of the file
  // header is filled in.
  std::vector<uint8_t> bmp(54 + row * height);
  bmp[0] = 'B';
  bmp[1] = 'M';
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = width;
  // A negative height marks a top-down image. The pixels are one colour either way, so both
  // layouts must place the same rectangle.
  header.biHeight = top_down ? -height : height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  memcpy(bmp.data() + 14, &header, sizeof(header));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = bmp.data() + 54 + y * row + x * 3;
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
    }
  }
  return bmp;
}

class BackgroundPaintTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(CreateColumnList()); }
  // Clears the package lists and bitmaps so the next test starts empty.
  void TearDown() override {
    g_package.background_texts.Destroy();
    ReleaseBackgroundBitmaps();
    g_package.variable_names.Destroy();
    g_package.variable_values.Destroy();
  }
  void AddLine(const std::string& line) { ASSERT_TRUE(AppendToList(g_package.background_texts, line.c_str())); }
  // The record's bytes stay with the test, as a package's stay in the settings buffer.
  void AddBitmap(const std::vector<uint8_t>& bmp, const char* placement) {
    // std::list keeps earlier elements in place on push_back, so the bitmap data and
    // item->placement keep pointing at valid bytes.
    files_.push_back(bmp);
    placements_.push_back(placement);
    BackgroundBitmap* item = (BackgroundBitmap*)AllocateZeroed(sizeof(BackgroundBitmap));
    item->bitmap = CreateBitmapFromBmp(files_.back().data(), (uint32_t)files_.back().size(), &item->info_header);
    item->placement = placements_.back().c_str();
    ASSERT_TRUE(AppendPointer(g_package.background_bitmaps, item));
  }
  std::list<std::vector<uint8_t>> files_;
  std::list<std::string> placements_;
};

TEST_F(BackgroundPaintTest, TopLinesStackDownward) {
  // Blank anchors act as left and top here. The anchor words are matched in any letter case
  // ("TOP", "Bottom", "RIGHT").
  AddLine(Line(",,10,20", kRed));
  AddLine(Line("left,TOP,10,10", kGreen));
  Canvas canvas(400, 300, 0);
  PaintBackground(canvas.dc(), 400, 300);
  int height = TextSize(canvas.dc()).cy;
  RECT first = canvas.Ink(kRedInk), second = canvas.Ink(kGreenInk);
  ASSERT_FALSE(IsRectEmpty(&first) || IsRectEmpty(&second));
  EXPECT_GE(first.top, 20);
  EXPECT_LE(first.bottom, 20 + height);
  // The second line starts 10 pixels below the first's bottom, so the tops differ by height + 10.
  EXPECT_EQ(second.top - first.top, height + 10) << "10 pixels below the first line's bottom";
  EXPECT_EQ(second.left, first.left);
}

// A top line between two bottom lines moves neither of them: each edge keeps its own count.
TEST_F(BackgroundPaintTest, BottomLinesStackUpward) {
  AddLine(Line(",Bottom,10,5", kRed));
  AddLine(Line(",,10,0", kBlue));
  AddLine(Line(",bottom,10,0", kGreen));
  Canvas canvas(400, 300, 0);
  PaintBackground(canvas.dc(), 400, 300);
  int height = TextSize(canvas.dc()).cy;
  RECT first = canvas.Ink(kRedInk), second = canvas.Ink(kGreenInk), top = canvas.Ink(kBlueInk);
  ASSERT_FALSE(IsRectEmpty(&first) || IsRectEmpty(&second) || IsRectEmpty(&top));
  // The first bottom line ends 5 pixels above the 300-pixel bottom. The green line stacks on it,
  // and the blue top line stays at y 0.
  EXPECT_GE(first.top, 300 - 5 - height);
  EXPECT_LE(first.bottom, 300 - 5);
  EXPECT_EQ(first.top - second.top, height) << "the second bottom line sits on the first";
  EXPECT_LT(top.bottom, height + 1);
}

TEST_F(BackgroundPaintTest, RightLineEndsAtItsDistanceWhateverTheWidth) {
  AddLine(Line("Right,,20,0", kGreen));
  AddLine(Line(",,0,0", kRed));  // the same text from the left edge: where its ink starts in its box
  for (int width : {400, 333, 1000}) {
    Canvas canvas(width, 100, 0);
    PaintBackground(canvas.dc(), width, 100);
    RECT right = canvas.Ink(kGreenInk), left = canvas.Ink(kRedInk);
    ASSERT_FALSE(IsRectEmpty(&right) || IsRectEmpty(&left)) << width;
    // Comparing with the left-anchored line cancels the ink's inset inside its text box. For width
    // 400 and cx 60, the gap is 400 - 20 - 60 = 320.
    EXPECT_EQ(right.left - left.left, width - 20 - TextSize(canvas.dc()).cx) << width;
    EXPECT_LE(right.right, width - 20) << width;
  }
}

TEST_F(BackgroundPaintTest, ShadowIsTheLineAgainMovedRightAndDown) {
  struct {
    const char* shadow;
    int offset;  // 0: no shadow is drawn
  } cases[] = {{",5,0xFF0000", 5}, {",9,0xff0000", 9}, {",0,0xFF0000", 0}, {",,0xFF0000", 0}};
  RECT first_line = {};
  for (const auto& c : cases) {
    g_package.background_texts.Destroy();
    AddLine(Line(",,10,10", kBlue, c.shadow));
    Canvas canvas(300, 100, 0);
    PaintBackground(canvas.dc(), 300, 100);
    RECT line = canvas.Ink(kBlueInk), shadow = canvas.Ink(kRedInk);
    ASSERT_FALSE(IsRectEmpty(&line)) << c.shadow;
    // The first case fixes the reference rectangle, so any shadow that shifts the line itself
    // fails.
    if (IsRectEmpty(&first_line)) first_line = line;
    EXPECT_TRUE(EqualRect(&line, &first_line)) << c.shadow << ": the shadow moved the line";
    if (!c.offset) {
      EXPECT_TRUE(IsRectEmpty(&shadow)) << c.shadow;
      continue;
    }
    // The line covers the shadow's upper left; its lower right shows.
    EXPECT_EQ(shadow.right, line.right + c.offset) << c.shadow;
    EXPECT_EQ(shadow.bottom, line.bottom + c.offset) << c.shadow;
  }
}

// Variables are expanded before the line is split, so one may stand for a field.
TEST_F(BackgroundPaintTest, VariablesAreExpandedBeforeTheSplit) {
  ASSERT_TRUE(SetVariable("%Margin%", "50"));
  AddLine(Line(",,%Margin%,0", kRed));
  AddLine(Line(",bottom,0,0", kGreen));
  Canvas canvas(300, 200, 0);
  PaintBackground(canvas.dc(), 300, 200);
  RECT moved = canvas.Ink(kRedInk), plain = canvas.Ink(kGreenInk);
  // %Margin% expands to 50, so the red line starts 50 pixels right of the plain one.
  EXPECT_EQ(moved.left - plain.left, 50);
}

TEST_F(BackgroundPaintTest, BitmapsAreAnchoredToTheirEdgesOverTheTexts) {
  ASSERT_TRUE(SetVariable("%Margin%", "3"));
  AddLine(Line(",,0,0", kRed));
  AddBitmap(SolidBmp(10, 6, kBlue, true), "right,bottom,15,25");
  AddBitmap(SolidBmp(8, 4, kGreen, false), "Left,Top,%Margin%,4");
  // 60 'X' bytes give no bitmap, yet the record is still added; painting must pass over it.
  AddBitmap(std::vector<uint8_t>(60, 'X'), "0,0");  // no bitmap could be made of it: skipped
  AddBitmap(SolidBmp(5, 5, kRed, false), "RIGHT,,7,9");
  Canvas canvas(300, 200, 0);
  PaintBackground(canvas.dc(), 300, 200);
  struct {
    Channel channel;
    RECT region, expected;
  } cases[] = {
      {kBlueInk, {0, 0, 300, 200}, {275, 169, 285, 175}},
      {kGreenInk, {0, 0, 300, 200}, {3, 4, 11, 8}},
      {kRedInk, {200, 0, 300, 200}, {288, 9, 293, 14}},
  };
  for (const auto& c : cases) {
    RECT ink = canvas.Ink(c.channel, c.region);
    EXPECT_TRUE(EqualRect(&ink, &c.expected))
        << c.channel << ": " << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
  }
  // (5, 6) lies inside the green bitmap {3, 4, 11, 8} at the top left, where the red line is
  // painted too.
  EXPECT_EQ(canvas.Pixel(5, 6), kGreen) << "the bitmap is drawn over the text";
}

// Window procedures take no context, so the records live in globals that SetUp clears.
std::vector<WPARAM> g_frame_commands;
std::vector<UINT> g_seen;  // messages that reached the background window, of those recorded
WNDPROC g_background_procedure = nullptr;

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND) g_frame_commands.push_back(wparam);
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Only these two messages are recorded before the original procedure runs; a move loop begins
  // with WM_ENTERSIZEMOVE.
  if (message == WM_SYSCOMMAND || message == WM_ENTERSIZEMOVE) g_seen.push_back(message);
  return CallWindowProcA(g_background_procedure, window, message, wparam, lparam);
}

// A background window over a stand-in frame that notes the commands it receives.
class BackgroundWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_process.module = GetModuleHandleA(nullptr);
    WNDCLASSA frame_class = {};
    frame_class.lpfnWndProc = FrameProcedure;
    frame_class.lpszClassName = "TestFrame";
    // From the second test on, registration fails because the class already exists, and the class
    // from the first registration stays in use.
    RegisterClassA(&frame_class);
    frame_ = CreateWindowA("TestFrame", "frame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
    // ClosingIsTheWizardsCancel expects the background window's IDCANCEL to reach this frame.
    g_wizard.frame = frame_;
    g_frame_commands.clear();
    g_seen.clear();
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    DestroyWindow(frame_);
    g_wizard.frame = nullptr;
    g_process.module = nullptr;
    ReleaseWizardGraphics();
    g_package.gradient_start = g_package.gradient_end = 0;
    SetPackageDefaults();
  }
  void Create() {
    window_ = CreateBackgroundWindow();
    ASSERT_NE(window_, nullptr);
  }
  HWND window_ = nullptr, frame_ = nullptr;
};

TEST_F(BackgroundWindowTest, CoversTheScreenWithACaptionOrAsAPopup) {
  struct {
    uint8_t look_flags;
    DWORD present, absent;
  } cases[] = {{kBackgroundTitleBarFlag, WS_CAPTION, WS_POPUP}, {0, WS_POPUP, WS_CAPTION}};
  for (const auto& c : cases) {
    g_package.look_flags = c.look_flags;
    Create();
    char name[32] = "";
    GetClassNameA(window_, name, sizeof(name));
    EXPECT_STREQ(name, "TolvaneBGWindow");
    DWORD style = (DWORD)GetWindowLongA(window_, GWL_STYLE);
    EXPECT_EQ(style & (c.present | WS_SYSMENU | WS_MINIMIZEBOX), c.present | WS_SYSMENU | WS_MINIMIZEBOX);
    // A popup may keep WS_BORDER but not WS_DLGFRAME, the other half of WS_CAPTION.
    EXPECT_EQ(style & c.absent & ~WS_BORDER, 0u) << "a caption includes a border";
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0u);
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_TRUE(IsZoomed(window_));
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
    // With a title bar, the caption takes its height from the maximized window's client area.
    EXPECT_EQ(client.bottom, GetSystemMetrics(SM_CYSCREEN) - (c.look_flags ? GetSystemMetrics(SM_CYCAPTION) : 0));
    EXPECT_EQ(GetClassLongA(window_, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), (DWORD)(CS_HREDRAW | CS_VREDRAW));
    // The class has no background brush, so all erasing is left to WM_ERASEBKGND.
    EXPECT_EQ(GetClassLongPtrA(window_, GCLP_HBRBACKGROUND), 0);
    EXPECT_EQ((HCURSOR)GetClassLongPtrA(window_, GCLP_HCURSOR), LoadCursorA(nullptr, IDC_ARROW));
    DestroyWindow(window_);
    window_ = nullptr;
  }
}

// Red steps 0 to 199 through the palette, so a pixel's red value is the number of its band.
TEST_F(BackgroundWindowTest, ErasingPaintsTwoHundredBandsOfTheGradient) {
  g_package.gradient_start = RGB(0, 0x40, 0);
  g_package.gradient_end = RGB(199, 0x40, 0);
  CreateWizardGraphics();
  Create();
  RECT client;
  GetClientRect(window_, &client);
  int width = client.right, height = client.bottom;
  // Each band needs at least one row, or some band would have no pixel to check.
  ASSERT_GE(height, kGradientSteps);
  Canvas canvas(width, height, RGB(255, 255, 255));
  HGDIOBJ palette = GetCurrentObject(canvas.dc(), OBJ_PAL);
  EXPECT_EQ(SendMessageA(window_, WM_ERASEBKGND, (WPARAM)canvas.dc(), 0), 1);
  for (int band = 0; band < kGradientSteps; ++band) {
    // A band covers rows band * height / steps up to the next band's start; with 200 steps and a
    // height of 1000, each band is 5 rows.
    for (int y = band * height / kGradientSteps; y < (band + 1) * height / kGradientSteps; ++y) {
      ASSERT_EQ(canvas.Pixel(0, y), RGB(band, 0x40, 0)) << y;
      ASSERT_EQ(canvas.Pixel(width - 1, y), RGB(band, 0x40, 0)) << y;
    }
  }
  // Painting must leave the palette that was selected before it.
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PAL), palette);
}

TEST_F(BackgroundWindowTest, ClosingIsTheWizardsCancel) {
  Create();
  SendMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(g_frame_commands, std::vector<WPARAM>{IDCANCEL});
  // The close only sends IDCANCEL to the frame; closing is the frame's choice.
  EXPECT_TRUE(IsWindow(window_)) << "the frame decides; the window stays";
}

// Each of these would move, restore or close the window if it reached the default procedure. An
// Escape waits in the queue, so that a move loop that does start ends at once.
TEST_F(BackgroundWindowTest, MovingAndFrameClicksAreRefused) {
  Create();
  ShowWindow(window_, SW_RESTORE);  // the system moves no maximized window anyway
  SetForegroundWindow(window_);
  RECT before, after;
  GetWindowRect(window_, &before);
  // Subclassing records which messages reach the background window's procedure, then passes them
  // on unchanged.
  g_background_procedure = (WNDPROC)SetWindowLongPtrA(window_, GWLP_WNDPROC, (LONG_PTR)RecordingProcedure);
  struct {
    const char* what;
    UINT message;
    WPARAM wparam;
    std::vector<UINT> seen;
  } cases[] = {
      {"move from the menu", WM_SYSCOMMAND, SC_MOVE, {WM_SYSCOMMAND}},
      {"move by the caption", WM_SYSCOMMAND, SC_MOVE | HTCAPTION, {WM_SYSCOMMAND}},
      {"press on the caption", WM_NCLBUTTONDOWN, HTCAPTION, {}},
      {"double click on the caption", WM_NCLBUTTONDBLCLK, HTCAPTION, {}},
      {"double click on the system menu", WM_NCLBUTTONDBLCLK, HTSYSMENU, {}},
  };
  for (const auto& c : cases) {
    g_seen.clear();
    // A modal move loop would consume the queued Escape. Finding it still queued afterwards proves
    // no loop ran.
    PostMessageA(window_, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageA(window_, c.message, c.wparam, MAKELPARAM(100, 10));
    EXPECT_EQ(g_seen, c.seen) << c.what;
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, window_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) << c.what << ": a move loop ran";
  }
  EXPECT_TRUE(g_frame_commands.empty());
  GetWindowRect(window_, &after);
  // Whatever the messages did, the restored window must not have moved.
  EXPECT_TRUE(EqualRect(&before, &after));
  // The original procedure is put back before TearDown destroys the window.
  SetWindowLongPtrA(window_, GWLP_WNDPROC, (LONG_PTR)g_background_procedure);
}

}  // namespace
