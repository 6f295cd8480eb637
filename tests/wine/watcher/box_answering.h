// Finding the dialog boxes that programs show and answering them as a user would.
#pragma once

#include <windows.h>

#include <deque>
#include <vector>

struct BoxAnswering {
  DWORD own_process_id = 0;
  std::deque<int> answers;   // button ids to press, first box first
  std::vector<HWND> seen;    // boxes recorded and answered that are still open
};

// Records and answers every visible top-level dialog box ("#32770") of another process that was not seen
// before. Returns how many such boxes are open now, answered or not.
int AnswerNewBoxes(BoxAnswering* answering);
