/*
 * Finds visible top-level dialog windows of other processes, records each one once and presses one
 * of its push buttons. AnswerNewBoxes drives a poll: FindUnansweredBoxes trims `seen` to the boxes
 * that are still open and returns the rest. For each returned box, `boxes_seen` is raised, the
 * optional handshake file is waited on, and AnswerBox records the box, posts a click and adds it
 * to `seen`. The shared BoxAnswering carries the answer queue, which is used up one id per box in
 * the order boxes are found, and the `seen` list, which keeps a box that stays open from being
 * answered again on the next poll.
 */
#include "box_answering.h"

#include <algorithm>
#include <string>

#include "watcher_records.h"
#include "window_reading.h"

namespace {

const int kMessageTextId = 0xFFFF;  // the static that holds a message box's text

struct PushButton {
  int id;
  HWND window;
};

// Carries the filters into the EnumWindows callback through its LPARAM, and collects the matches
// there.
struct BoxSearch {
  DWORD own_process_id;
  bool leave_wizards;
  std::vector<HWND> boxes;
};

// Always returns TRUE, so every top-level window is visited. Windows of the watcher's own process
// are skipped, so it never answers itself.
BOOL CALLBACK CollectBox(HWND window, LPARAM parameter) {
  BoxSearch* search = reinterpret_cast<BoxSearch*>(parameter);
  if (!IsWindowVisible(window) || !HasClass(window, L"#32770")) return TRUE;
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id == search->own_process_id) return TRUE;
  if (search->leave_wizards && IsWizardWindow(window)) return TRUE;
  search->boxes.push_back(window);
  return TRUE;
}

std::vector<HWND> FindOpenBoxes(DWORD own_process_id, bool leave_wizards) {
  BoxSearch search = {own_process_id, leave_wizards, {}};
  EnumWindows(CollectBox, reinterpret_cast<LPARAM>(&search));
  return search.boxes;
}

BOOL CALLBACK CollectPushButton(HWND window, LPARAM parameter) {
  std::vector<PushButton>* buttons = reinterpret_cast<std::vector<PushButton>*>(parameter);
  if (!IsWindowVisible(window) || !HasClass(window, L"Button")) return TRUE;
  // Check boxes, radio buttons and group boxes share the "Button" class, so only the style's type
  // bits tell a push button apart.
  LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return TRUE;
  buttons->push_back({GetDlgCtrlID(window), window});
  return TRUE;
}

std::vector<PushButton> FindPushButtons(HWND box) {
  std::vector<PushButton> buttons;
  EnumChildWindows(box, CollectPushButton, reinterpret_cast<LPARAM>(&buttons));
  // Sorting by id keeps the recorded button list in a fixed order and makes front() the lowest id,
  // which is the last fallback in ChooseDefaultButton.
  std::sort(buttons.begin(), buttons.end(), [](const PushButton& a, const PushButton& b) { return a.id < b.id; });
  return buttons;
}

// The returned pointer points into `buttons` and is valid only while that vector is alive and
// unchanged.
const PushButton* FindButton(const std::vector<PushButton>& buttons, int id) {
  for (const PushButton& button : buttons) {
    if (button.id == id) return &button;
  }
  return nullptr;
}

// What a cautious user presses: the way out, else the refusal, else the acknowledgement.
const PushButton* ChooseDefaultButton(const std::vector<PushButton>& buttons) {
  for (int id : {IDCANCEL, IDNO, IDOK}) {
    if (const PushButton* button = FindButton(buttons, id)) return button;
  }
  // Example: an abort/retry/ignore box has ids 3, 4 and 5, and none of them is Cancel (2), No (7)
  // or OK (1), so the front button, Abort (3), is chosen.
  return buttons.empty() ? nullptr : &buttons.front();
}

const PushButton* ChooseButton(const std::vector<PushButton>& buttons, const std::wstring& caption,
                               std::deque<int>* answers) {
  if (answers->empty()) return ChooseDefaultButton(buttons);
  // The answer is removed even when it matches no button, so the next box still gets the next
  // answer in the queue.
  int wanted = answers->front();
  answers->pop_front();
  if (const PushButton* button = FindButton(buttons, wanted)) return button;
  WriteRecord(FormatErrorRecord(L"answer " + std::to_wstring(wanted) + L" is not a button of the box \"" +
                                caption + L"\"; pressing the default"));
  return ChooseDefaultButton(buttons);
}

// A posted click, because a sent message would not return while the box's owner sits in its modal loop.
void RecordAndPress(HWND box, std::deque<int>* answers) {
  ObservedBox observed;
  observed.caption = ReadWindowText(box);
  observed.text = ReadWindowText(GetDlgItem(box, kMessageTextId));
  std::vector<PushButton> buttons = FindPushButtons(box);
  for (const PushButton& button : buttons) observed.buttons.push_back(button.id);
  const PushButton* choice = ChooseButton(buttons, observed.caption, answers);
  // Null only when the box has no visible push button; such a box is closed instead, and `pressed`
  // is not set.
  if (choice != nullptr) {
    observed.pressed = choice->id;
    PostMessageW(choice->window, BM_CLICK, 0, 0);
  } else {
    PostMessageW(box, WM_CLOSE, 0, 0);
  }
  WriteRecord(FormatBoxRecord(observed));
}

// Creates the box's handshake file and waits until the test removes it (or the time is up).
void WaitForHandshake(const BoxAnswering& answering) {
  // `boxes_seen` is raised before this call, so the first box waits on "box-1".
  std::wstring path = answering.handshake_folder + L"\\box-" + std::to_wstring(answering.boxes_seen);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    WriteRecord(FormatErrorRecord(L"cannot create the handshake file " + path));
    return;
  }
  CloseHandle(file);
  DWORD start = GetTickCount();
  // Polls every 20 ms. The unsigned subtraction stays correct when GetTickCount wraps. The caller
  // answers the box even after a timeout or a failed create.
  while (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount() - start >= answering.handshake_timeout_ms) {
      WriteRecord(FormatErrorRecord(L"the test never removed " + path));
      return;
    }
    Sleep(20);
  }
}

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

std::vector<HWND> FindUnansweredBoxes(BoxAnswering* answering, int* open_count) {
  std::vector<HWND> open = FindOpenBoxes(answering->own_process_id, answering->leave_wizards);
  // Forget closed boxes, so that a later box that happens to get a recycled handle still counts as new.
  std::vector<HWND> still_open;
  for (HWND box : answering->seen) {
    if (Contains(open, box)) still_open.push_back(box);
  }
  answering->seen = still_open;
  std::vector<HWND> unanswered;
  for (HWND box : open) {
    if (!Contains(answering->seen, box)) unanswered.push_back(box);
  }
  *open_count = static_cast<int>(open.size());
  return unanswered;
}

void AnswerBox(BoxAnswering* answering, HWND box) {
  RecordAndPress(box, &answering->answers);
  // Added after the click is posted, because the box usually stays open until its owner handles
  // the click. Without this entry the next poll would answer it again.
  answering->seen.push_back(box);
}

// The count is taken before any of this poll's clicks are handled, so boxes just answered are
// still included in it.
int AnswerNewBoxes(BoxAnswering* answering) {
  int open_count = 0;
  for (HWND box : FindUnansweredBoxes(answering, &open_count)) {
    ++answering->boxes_seen;
    if (!answering->handshake_folder.empty()) WaitForHandshake(*answering);
    AnswerBox(answering, box);
  }
  return open_count;
}
