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
};

// Records and answers every visible top-level dialog box ("#32770") of another process that was not seen
// before. Returns how many such boxes are open now, answered or not.
int AnswerNewBoxes(BoxAnswering* answering);
