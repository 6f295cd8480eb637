// Finding the dialog boxes that programs show and answering them as a user would.
#pragma once

#include <windows.h>

#include <deque>
#include <string>
#include <vector>

struct BoxAnswering {
  DWORD own_process_id = 0;
  std::deque<int> answers;   // button ids to press, first box first
  std::vector<HWND> seen;    // boxes recorded and answered that are still open
  // When set, box N (counted from 1) is answered only after the test has removed the file
  // "<handshake_folder>\\box-N" that the watcher creates when it sees the box: the test can change the
  // machine while the program waits in its question.
  std::wstring handshake_folder;
  int boxes_seen = 0;
  DWORD handshake_timeout_ms = 60000;
  // Wizard frames are left alone (not recorded, answered or counted): a driver works them.
  bool leave_wizards = false;
};

// Every visible top-level dialog box ("#32770") of another process that is open now and was not answered
// before, topmost first. `open_count` receives how many such boxes are open, answered or not.
std::vector<HWND> FindUnansweredBoxes(BoxAnswering* answering, int* open_count);

// Records the box and presses the next answer's button (or the default), without waiting for the test.
void AnswerBox(BoxAnswering* answering, HWND box);

// Records and answers every box that FindUnansweredBoxes finds, each after its handshake when one is
// set. Returns how many boxes are open now, answered or not.
int AnswerNewBoxes(BoxAnswering* answering);
