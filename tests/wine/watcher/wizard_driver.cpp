// Runs a setup program and works its wizard as a user would, following a script (wizard_script.h), and
// reports what it saw on stdout (wizard_records.h, watcher_records.h).
//
//   wizard_driver.exe --script FILE [--exchange FOLDER] [--timeout MS] [--step-timeout MS] -- PROGRAM [ARGS...]
//
// The exchange folder holds the handshake files of the shot, answer-with-shot and handshake steps (the
// test on the host removes each when it has done its part). --timeout bounds the whole run (default
// 120000 ms; then everything is killed and TIMEOUT recorded), --step-timeout each waiting step (default
// 30000 ms; then FAILED is recorded and the program ended). Message boxes are handled as the watcher
// handles them, but wizard frames are left to the script.
// Exit code: 0 after EXIT, 2 for bad usage or a program that cannot start, 3 after TIMEOUT, 4 after FAILED.
#include <windows.h>

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "box_answering.h"
#include "command_line.h"
#include "program_run.h"
#include "watcher_records.h"
#include "window_reading.h"
#include "wizard_records.h"
#include "wizard_script.h"
#include "wizard_windows.h"

namespace {

const DWORD kPollIntervalMs = 20;
const DWORD kSettleMs = 600;        // for a page to paint before its screenshot
const DWORD kTitleSettleMs = 100;   // for a new page's texts to arrive
const DWORD kLeftoverGraceMs = 5000;  // for processes the program started to end after it
const int kExitFinished = 0;
const int kExitUsage = 2;
const int kExitTimeout = 3;
const int kExitFailed = 4;
const int kNextButton = 1011;
const int kCancelButton = 1012;
const int kLaunchCheck = 1004;
const int kReadmeCheck = 1005;
const int kProgressBar = 1023;

struct Options {
  std::wstring script;
  std::wstring exchange;
  DWORD timeout_ms = 120000;
  DWORD step_timeout_ms = 30000;
  std::vector<std::wstring> command;
};

// How a step ended: done, failed (Driver::failure says why), or stopped by the time limit of the run.
enum class Outcome { kDone, kFailed, kTimedOut };

struct Driver {
  Options options;
  StartedProgram program;
  BoxAnswering boxes;
  DWORD start_tick = 0;
  std::wstring failure;
  bool timed_out = false;
};

int FailUsage(const std::wstring& message) {
  WriteRecord(FormatErrorRecord(message));
  const char usage[] =
      "usage: wizard_driver.exe --script FILE [--exchange FOLDER] [--timeout MS] [--step-timeout MS] "
      "-- PROGRAM [ARGS...]\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), usage, sizeof(usage) - 1, &written, nullptr);
  return kExitUsage;
}

bool ParseNumber(const std::wstring& text, long* number) {
  if (text.empty() || !(std::iswdigit(text[0]) || (text[0] == L'-' && text.size() > 1))) return false;
  wchar_t* end = nullptr;
  *number = std::wcstol(text.c_str(), &end, 10);
  return *end == L'\0';
}

std::wstring ParseOptions(const std::vector<std::wstring>& arguments, Options* options) {
  size_t i = 0;
  for (; i < arguments.size() && arguments[i] != L"--"; ++i) {
    const std::wstring& name = arguments[i];
    if (i + 1 == arguments.size()) return L"option " + name + L" needs a value";
    const std::wstring& value = arguments[++i];
    long number = 0;
    if (name == L"--script") {
      options->script = value;
    } else if (name == L"--exchange") {
      options->exchange = value;
    } else if ((name == L"--timeout" || name == L"--step-timeout") && ParseNumber(value, &number) && number > 0) {
      (name == L"--timeout" ? options->timeout_ms : options->step_timeout_ms) = static_cast<DWORD>(number);
    } else {
      return L"unknown option or bad value: " + name + L" " + value;
    }
  }
  if (options->script.empty()) return L"missing --script";
  if (i == arguments.size()) return L"missing '--' before the program";
  options->command.assign(arguments.begin() + i + 1, arguments.end());
  if (options->command.empty() || options->command[0].empty()) return L"missing the program after '--'";
  return std::wstring();
}

bool OverallTimeUp(Driver* driver) {
  if (GetTickCount() - driver->start_tick < driver->options.timeout_ms) return false;
  driver->timed_out = true;
  return true;
}

// One round of waiting: boxes that no answer step waits for get the watcher's default answer.
void Breathe(Driver* driver) {
  AnswerNewBoxes(&driver->boxes);
  Sleep(kPollIntervalMs);
}

Outcome Fail(Driver* driver, const std::wstring& message) {
  driver->failure = message;
  return Outcome::kFailed;
}

enum class Boxes { kAnswer, kLeave };

// Waits until `done` holds, breathing in between; with Boxes::kLeave a new message box is left for the
// caller. `what` describes the wait for the failure message.
template <typename Condition>
Outcome WaitFor(Driver* driver, DWORD limit_ms, const std::wstring& what, Condition done, Boxes boxes = Boxes::kAnswer) {
  DWORD start = GetTickCount();
  for (;;) {
    if (done()) return Outcome::kDone;
    if (OverallTimeUp(driver)) return Outcome::kTimedOut;
    if (HasEnded(driver->program.process)) return Fail(driver, L"the program ended while waiting " + what);
    if (GetTickCount() - start >= limit_ms) return Fail(driver, L"timed out waiting " + what);
    if (boxes == Boxes::kAnswer) {
      Breathe(driver);
    } else {
      Sleep(kPollIntervalMs);
    }
  }
}

WizardWindows Windows(const Driver& driver) { return FindWizardWindows(driver.boxes.own_process_id); }

// A control of the page with the id; the frame's own buttons first when `frame_first`.
HWND FindControl(const Driver& driver, int id, bool frame_first) {
  WizardWindows windows = Windows(driver);
  HWND in_frame = windows.frame != nullptr ? FindDirectChild(windows.frame, id) : nullptr;
  if (frame_first && in_frame != nullptr && HasClass(in_frame, L"Button")) return in_frame;
  if (windows.page != nullptr) {
    if (HWND in_page = FindDirectChild(windows.page, id)) return in_page;
  }
  return in_frame;
}

bool ParseId(const std::wstring& text, int* id) {
  long number = 0;
  if (!ParseNumber(text, &number)) return false;
  *id = static_cast<int>(number);
  return true;
}

Outcome RequireControl(Driver* driver, const std::wstring& id_text, bool frame_first, HWND* control) {
  int id = 0;
  if (!ParseId(id_text, &id)) return Fail(driver, L"'" + id_text + L"' is no control id");
  *control = FindControl(*driver, id, frame_first);
  if (*control == nullptr) return Fail(driver, L"no control " + id_text + L" in the wizard");
  return Outcome::kDone;
}

// What a user can reach: a control that shows and is enabled.
Outcome RequireUsable(Driver* driver, HWND control, const std::wstring& id_text) {
  if (!HasOwnVisibleStyle(control)) return Fail(driver, L"control " + id_text + L" is hidden");
  if (!IsWindowEnabled(control)) return Fail(driver, L"control " + id_text + L" is disabled");
  return Outcome::kDone;
}

void Notify(HWND control, WORD code) {
  PostMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

Outcome CreateAndAwaitRemoval(Driver* driver, const std::wstring& name) {
  if (driver->options.exchange.empty()) return Fail(driver, L"no --exchange folder for " + name);
  std::wstring path = driver->options.exchange + L"\\" + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(driver, L"cannot create the handshake file " + path);
  CloseHandle(file);
  DWORD start = GetTickCount();
  while (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (OverallTimeUp(driver)) return Outcome::kTimedOut;
    if (GetTickCount() - start >= driver->options.step_timeout_ms) return Fail(driver, L"the test never removed " + path);
    Sleep(kPollIntervalMs);
  }
  return Outcome::kDone;
}

// The windows are redrawn and given time to paint before the test takes the picture of the screen.
Outcome TakeShot(Driver* driver, const std::wstring& name) {
  WizardWindows windows = Windows(*driver);
  for (HWND window : {windows.background, windows.frame}) {
    if (window != nullptr) RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  Sleep(kSettleMs);
  Outcome outcome = CreateAndAwaitRemoval(driver, name + L".shot");
  if (outcome == Outcome::kDone) WriteRecord(FormatShotRecord(name));
  return outcome;
}

// The page may still be filling its other controls when its title arrives; they get a moment more.
Outcome WaitPage(Driver* driver, const std::wstring& title) {
  // The state recorded at a failure shows the page that stood instead.
  Outcome outcome = WaitFor(driver, driver->options.step_timeout_ms, L"for the page \"" + title + L"\"",
                            [&] { return ReadPageTitle(Windows(*driver)) == title; });
  if (outcome == Outcome::kDone) Sleep(kTitleSettleMs);
  return outcome;
}

Outcome WaitControl(Driver* driver, const std::wstring& id_text) {
  int id = 0;
  if (!ParseId(id_text, &id)) return Fail(driver, L"'" + id_text + L"' is no control id");
  return WaitFor(driver, driver->options.step_timeout_ms, L"for a page with control " + id_text, [&] {
    WizardWindows windows = Windows(*driver);
    return windows.page != nullptr && FindDirectChild(windows.page, id) != nullptr;
  });
}

Outcome WaitText(Driver* driver, const std::wstring& id_text, const std::wstring& text) {
  int id = 0;
  if (!ParseId(id_text, &id)) return Fail(driver, L"'" + id_text + L"' is no control id");
  return WaitFor(driver, driver->options.step_timeout_ms, L"for control " + id_text + L" to read \"" + text + L"\"", [&] {
    WizardWindows windows = Windows(*driver);
    return windows.page != nullptr && ReadWindowText(FindDirectChild(windows.page, id)) == text;
  });
}

Outcome SetText(Driver* driver, const std::wstring& id_text, const std::wstring& text) {
  HWND control = nullptr;
  Outcome outcome = RequireControl(driver, id_text, false, &control);
  if (outcome != Outcome::kDone) return outcome;
  if ((outcome = RequireUsable(driver, control, id_text)) != Outcome::kDone) return outcome;
  if (AskWindow(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), 0) == 0) {
    return Fail(driver, L"control " + id_text + L" refused the text");
  }
  // A combo box's edit field tells its page of a change only when typed into; a user types.
  if (IsComboBox(control)) Notify(control, CBN_EDITCHANGE);
  return Outcome::kDone;
}

Outcome Select(Driver* driver, const std::wstring& id_text, const std::wstring& item) {
  HWND control = nullptr;
  Outcome outcome = RequireControl(driver, id_text, false, &control);
  if (outcome != Outcome::kDone) return outcome;
  if ((outcome = RequireUsable(driver, control, id_text)) != Outcome::kDone) return outcome;
  std::vector<std::wstring> items = ReadItems(control);
  size_t index = 0;
  while (index < items.size() && items[index] != item) ++index;
  if (index == items.size()) return Fail(driver, L"control " + id_text + L" has no item \"" + item + L"\"");
  bool combo = IsComboBox(control);
  AskWindow(control, combo ? CB_SETCURSEL : LB_SETCURSEL, index, 0, -1);
  Notify(control, combo ? CBN_SELCHANGE : LBN_SELCHANGE);
  return Outcome::kDone;
}

Outcome Check(Driver* driver, const std::wstring& id_text, const std::wstring& state_text) {
  HWND control = nullptr;
  Outcome outcome = RequireControl(driver, id_text, false, &control);
  if (outcome != Outcome::kDone) return outcome;
  if (ReadCheck(control) < 0) return Fail(driver, L"control " + id_text + L" is no check box");
  int wanted = state_text == L"0" ? BST_UNCHECKED : BST_CHECKED;
  if (ReadCheck(control) == wanted) return Outcome::kDone;
  if ((outcome = RequireUsable(driver, control, id_text)) != Outcome::kDone) return outcome;
  PostMessageW(control, BM_CLICK, 0, 0);
  return WaitFor(driver, driver->options.step_timeout_ms, L"for control " + id_text + L" to change",
                 [&] { return ReadCheck(control) == wanted; });
}

Outcome Click(Driver* driver, const std::wstring& id_text) {
  HWND control = nullptr;
  Outcome outcome = RequireControl(driver, id_text, true, &control);
  if (outcome != Outcome::kDone) return outcome;
  if ((outcome = RequireUsable(driver, control, id_text)) != Outcome::kDone) return outcome;
  // Posted: a sent click would not return while the program sits in a message box it opens.
  PostMessageW(control, BM_CLICK, 0, 0);
  return Outcome::kDone;
}

Outcome Answer(Driver* driver, const std::wstring& button_text, const std::wstring& shot) {
  int button = 0;
  if (!ParseId(button_text, &button)) return Fail(driver, L"'" + button_text + L"' is no button id");
  HWND box = nullptr;
  Outcome outcome = WaitFor(
      driver, driver->options.step_timeout_ms, L"for a message box",
      [&] {
        int open_count = 0;
        std::vector<HWND> unanswered = FindUnansweredBoxes(&driver->boxes, &open_count);
        if (!unanswered.empty()) box = unanswered.front();
        return box != nullptr;
      },
      Boxes::kLeave);
  if (outcome != Outcome::kDone) return outcome;
  if (!shot.empty() && (outcome = TakeShot(driver, shot)) != Outcome::kDone) return outcome;
  ++driver->boxes.boxes_seen;
  driver->boxes.answers.push_front(button);
  AnswerBox(&driver->boxes, box);
  // The next step starts once the box is gone, as for a user.
  return WaitFor(driver, driver->options.step_timeout_ms, L"for the message box to close",
                 [&] { return !IsWindow(box) || !IsWindowVisible(box); });
}

// As a click on the window's close box: the system command, posted.
Outcome PressCloseBox(Driver* driver, bool background) {
  WizardWindows windows = Windows(*driver);
  HWND window = background ? windows.background : windows.frame;
  if (window == nullptr) return Fail(driver, background ? L"no background window" : L"no wizard window");
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  return Outcome::kDone;
}

// Posted to the window with the keyboard focus, as the keyboard would: the program's dialog handling
// decides what Enter means there.
Outcome PressEnter(Driver* driver) {
  WizardWindows windows = Windows(*driver);
  if (windows.frame == nullptr) return Fail(driver, L"no wizard window");
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  DWORD thread = GetWindowThreadProcessId(windows.frame, nullptr);
  HWND target = GetGUIThreadInfo(thread, &info) && info.hwndFocus ? info.hwndFocus : windows.frame;
  PostMessageW(target, WM_KEYDOWN, VK_RETURN, 1);
  PostMessageW(target, WM_KEYUP, VK_RETURN, 0xC0000001);
  return Outcome::kDone;
}

Outcome WaitEnd(Driver* driver) {
  for (;;) {
    if (HasEnded(driver->program.process)) return Outcome::kDone;
    if (OverallTimeUp(driver)) return Outcome::kTimedOut;
    Breathe(driver);
  }
}

void ClearCheck(HWND page, int id) {
  HWND control = FindDirectChild(page, id);
  if (control != nullptr && HasOwnVisibleStyle(control) && IsWindowEnabled(control) && ReadCheck(control) == BST_CHECKED) {
    PostMessageW(control, BM_CLICK, 0, 0);
  }
}

bool IsUsableButton(HWND button) { return button != nullptr && HasOwnVisibleStyle(button) && IsWindowEnabled(button); }

std::wstring TwoDigits(int number) { return (number < 10 ? L"0" : L"") + std::to_wstring(number); }

// A page title as part of a file name: "Choose the destination folder" -> "choose-the-destination-folder".
std::wstring FileNamePart(const std::wstring& title) {
  const size_t kMostCharacters = 40;
  std::wstring part;
  for (wchar_t c : title) {
    if (part.size() == kMostCharacters) break;
    bool plain = (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9');
    if (c >= L'A' && c <= L'Z') {
      part += static_cast<wchar_t>(c - L'A' + L'a');
    } else if (plain) {
      part += c;
    } else if (!part.empty() && part.back() != L'-') {
      part += L'-';
    }
  }
  while (!part.empty() && part.back() == L'-') part.pop_back();
  return part;
}

// The way a user who accepts every default goes; each page is recorded and shot once.
Outcome Walk(Driver* driver, const std::wstring& prefix) {
  HWND handled_page = nullptr;
  std::wstring handled_title;
  int count = 0;
  for (;;) {
    if (HasEnded(driver->program.process)) return Outcome::kDone;
    if (OverallTimeUp(driver)) return Outcome::kTimedOut;
    WizardWindows windows = Windows(*driver);
    std::wstring title = ReadPageTitle(windows);
    if (windows.page == nullptr || (windows.page == handled_page && title == handled_title)) {
      Breathe(driver);
      continue;
    }
    // A page being made shows its texts a moment later: it counts once its title has stayed a while.
    Breathe(driver);
    Sleep(kTitleSettleMs);
    WizardWindows again = Windows(*driver);
    if (title.empty() || again.page != windows.page || ReadPageTitle(again) != title) continue;
    std::wstring name = prefix + L"-" + TwoDigits(++count) + L"-" + FileNamePart(title);
    WriteState(name, windows);
    Outcome outcome = TakeShot(driver, name);
    if (outcome != Outcome::kDone) return outcome;
    handled_page = windows.page;
    handled_title = title;
    HWND next = FindDirectChild(windows.frame, kNextButton);
    HWND cancel = FindDirectChild(windows.frame, kCancelButton);
    if (IsUsableButton(next)) {
      PostMessageW(next, BM_CLICK, 0, 0);
    } else if (FindDirectChild(windows.page, kProgressBar) == nullptr && IsUsableButton(cancel)) {
      ClearCheck(windows.page, kLaunchCheck);
      ClearCheck(windows.page, kReadmeCheck);
      Sleep(200);
      PostMessageW(cancel, BM_CLICK, 0, 0);
    }
  }
}

Outcome RunStep(Driver* driver, const ScriptStep& step) {
  const std::wstring& verb = step.verb;
  const std::vector<std::wstring>& a = step.arguments;
  if (verb == L"wait-page") return WaitPage(driver, a[0]);
  if (verb == L"wait-control") return WaitControl(driver, a[0]);
  if (verb == L"wait-text") return WaitText(driver, a[0], a[1]);
  if (verb == L"state") {
    WriteState(a[0], Windows(*driver));
    return Outcome::kDone;
  }
  if (verb == L"set-text") return SetText(driver, a[0], a[1]);
  if (verb == L"select") return Select(driver, a[0], a[1]);
  if (verb == L"check") return Check(driver, a[0], a[1]);
  if (verb == L"click") return Click(driver, a[0]);
  if (verb == L"answer") return Answer(driver, a[0], a.size() > 1 ? a[1] : std::wstring());
  if (verb == L"shot") return TakeShot(driver, a[0]);
  if (verb == L"handshake") {
    Outcome outcome = CreateAndAwaitRemoval(driver, a[0] + L".wait");
    if (outcome == Outcome::kDone) WriteRecord(FormatHandshakeRecord(a[0]));
    return outcome;
  }
  if (verb == L"close-wizard") return PressCloseBox(driver, false);
  if (verb == L"close-background") return PressCloseBox(driver, true);
  if (verb == L"press-enter") return PressEnter(driver);
  if (verb == L"sleep") {
    long ms = 0;
    if (!ParseNumber(a[0], &ms) || ms < 0) return Fail(driver, L"'" + a[0] + L"' is no time");
    DWORD start = GetTickCount();
    while (GetTickCount() - start < static_cast<DWORD>(ms)) Breathe(driver);
    return Outcome::kDone;
  }
  if (verb == L"walk") return Walk(driver, a[0]);
  return WaitEnd(driver);
}

// After the script: the program is given the step time to end; then what it started gets a short grace.
Outcome FinishRun(Driver* driver) {
  DWORD start = GetTickCount();
  while (!HasEnded(driver->program.process)) {
    if (OverallTimeUp(driver)) return Outcome::kTimedOut;
    if (GetTickCount() - start >= driver->options.step_timeout_ms) return Fail(driver, L"the program did not end after the script");
    Breathe(driver);
  }
  start = GetTickCount();
  while (!HaveAllEnded(driver->program, 0)) {
    if (GetTickCount() - start >= kLeftoverGraceMs) {
      WriteRecord(FormatErrorRecord(L"processes started by the program still ran after it ended; they were ended"));
      KillAll(driver->program);
      break;
    }
    Breathe(driver);
  }
  return Outcome::kDone;
}

}  // namespace

int main() {
  Driver driver;
  std::wstring error = ParseOptions(ReadArguments(), &driver.options);
  if (!error.empty()) return FailUsage(error);
  std::vector<ScriptStep> steps;
  error = ReadScript(driver.options.script, &steps);
  if (!error.empty()) return FailUsage(error);

  driver.boxes.own_process_id = GetCurrentProcessId();
  driver.boxes.leave_wizards = true;
  // Wine's desktop process comes up from here, not inside the program's job (see watcher.cpp).
  GetDesktopWindow();
  if (!StartProgram(driver.options.command, false, &driver.program, &error)) {
    WriteRecord(FormatErrorRecord(error));
    return kExitUsage;
  }
  driver.start_tick = GetTickCount();

  int failed_step = 0;
  Outcome outcome = Outcome::kDone;
  for (const ScriptStep& step : steps) {
    outcome = RunStep(&driver, step);
    if (outcome != Outcome::kDone) {
      failed_step = step.number;
      break;
    }
    WriteRecord(FormatStepRecord(step.number, step.verb));
  }
  if (outcome == Outcome::kDone) outcome = FinishRun(&driver);
  if (outcome == Outcome::kFailed) {
    WriteState(L"failure", Windows(driver));
    WriteRecord(FormatFailedRecord(failed_step, driver.failure));
    KillAll(driver.program);
    return kExitFailed;
  }
  if (outcome == Outcome::kTimedOut) {
    KillAll(driver.program);
    WriteRecord(FormatTimeoutRecord());
    return kExitTimeout;
  }
  DWORD exit_code = 0;
  GetExitCodeProcess(driver.program.process, &exit_code);
  WriteRecord(FormatExitRecord(exit_code));
  return kExitFinished;
}
