// Working a setup program's wizard the way a user does, from a test: a list of steps (find the page,
// type, tick, choose, click, answer the box, take a screenshot), run by the Windows-side wizard driver
// (tests/wine/watcher/wizard_driver.cpp), and what it saw read back as states of the frame and page.
//
//   WizardResult run = RunWizard(session, setup, {}, {
//       wizard::WaitPage("Destination folder"), wizard::SetText(1018, "C:\\Apps\\Demo"),
//       wizard::Click(1011), wizard::Answer(kOkButton), wizard::State("after"), ...});
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "virtual_screen.h"
#include "watch_records.h"
#include "wine_session.h"

namespace tlv_e2e {

struct WizardStep {
  std::string verb;
  std::vector<std::string> arguments;
};

// Control ids of the frame that tests press most.
enum FrameButton { kWizardBack = 1010, kWizardNext = 1011, kWizardCancel = 1012 };

namespace wizard {
// Until the current page's title (control 1001) reads `title`.
WizardStep WaitPage(const std::string& title);
// Until the current page has the control `id`.
WizardStep WaitControl(int id);
// Until the current page's control `id` reads `text`.
WizardStep WaitText(int id, const std::string& text);
// Records the frame, the page, every control of both and the background window as State(label).
WizardStep State(const std::string& label);
// Types into an edit (or a combo box's edit field) of the page.
WizardStep SetText(int id, const std::string& text);
// Chooses an item of a list or combo box of the page by its text.
WizardStep Select(int id, const std::string& item);
WizardStep Check(int id, bool checked);
// A visible, enabled button: the frame's when it has one with the id, else the page's.
WizardStep Click(int id);
// Waits for the next message box and presses `button`; with `shot`, takes that screenshot first.
WizardStep Answer(int button, const std::string& shot = std::string());
// A screenshot of the whole screen, saved as "<shot folder>/<name>.png" (needs a VirtualScreen).
WizardStep Shot(const std::string& name);
// The driver waits while WizardOptions::on_handshake(name) runs on the host.
WizardStep Handshake(const std::string& name);
// The close box of the wizard's frame, or of the background window.
WizardStep CloseWizard();
WizardStep CloseBackground();
// Enter, where the wizard's keyboard focus is.
WizardStep PressEnter();
WizardStep Sleep(int milliseconds);
// Next through every page, waiting while it installs, then Finish, with a state and a screenshot
// "<prefix>-NN-<title>" of each page on the way.
WizardStep Walk(const std::string& prefix);
WizardStep WaitEnd();
}  // namespace wizard

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct ControlState {
  std::string role;  // "frame" or "page"
  int id = 0;
  std::string class_name;
  std::string text;
  bool visible = false;  // the control's own visible style
  bool enabled = false;
  int checked = -1;   // check boxes: 0 or 1
  int selected = -1;  // lists and combo boxes: the selected item
  int value = -1;     // progress bars: the position
  ScreenRect rect;
  std::vector<std::string> items;
};

struct WindowState {
  bool present = false;
  std::string class_name;
  std::string caption;
  bool visible = false;
  bool enabled = false;
  ScreenRect rect;
};

struct WizardState {
  std::string label;
  WindowState frame, page, background;
  std::vector<ControlState> controls;

  // Null when the frame (page) has no such control.
  const ControlState* FrameControl(int id) const;
  const ControlState* PageControl(int id) const;
  // The text of the page's control, empty when it has none.
  std::string PageText(int id) const;
  std::string PageTitle() const { return PageText(1001); }
  // Whether the frame shows the button, and whether it shows it enabled.
  bool Shows(int frame_button) const;
  bool Offers(int frame_button) const;
};

struct WizardResult : WatchResult {
  std::vector<WizardState> states;       // in the order they were recorded
  std::vector<std::string> shots;        // paths of the PNG files taken
  std::vector<std::string> handshakes;   // names, in order
  int steps_done = 0;
  int failed_step = 0;                   // from 1; 0 when no step failed
  std::string failure;                   // why it failed

  // The state recorded with the label; an empty state (frame.present false) when there is none.
  const WizardState& State(const std::string& label) const;
  // Every step done, the program ended by itself, and nothing went wrong on the way.
  bool Completed() const;
};

struct WizardOptions {
  std::chrono::milliseconds timeout{120000};      // the whole run
  std::chrono::milliseconds step_timeout{30000};  // each waiting step
  const VirtualScreen* screen = nullptr;          // for Shot steps: the screen the session draws on
  std::string shot_folder;                        // host folder of the PNG files (made when missing)
  std::function<void(const std::string& name)> on_handshake;
};

// Runs `program` (a Windows path, or an absolute host path) with `arguments` under the wizard driver
// and follows `steps`. Problems of the run are reported in the result, never thrown.
WizardResult RunWizard(WineSession& session, const std::string& program, const std::vector<std::string>& arguments,
                       const std::vector<WizardStep>& steps, const WizardOptions& options = WizardOptions());

WizardResult ParseWizardRecords(const std::string& records);

std::ostream& operator<<(std::ostream& out, const WizardResult& result);

}  // namespace tlv_e2e
