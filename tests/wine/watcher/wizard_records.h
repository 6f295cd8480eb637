// The wizard driver's records, beside the watcher's BOX, EXIT, TIMEOUT and ERROR (watcher_records.h),
// one per line, fields separated by tabs, texts escaped as there:
//
//   STATE<TAB>label                      a snapshot follows: WINDOW and CONTROL records, then END
//   WINDOW<TAB>role<TAB>class<TAB>caption<TAB>visible<TAB>enabled<TAB>left,top,right,bottom
//   CONTROL<TAB>role<TAB>id<TAB>class<TAB>text<TAB>visible<TAB>enabled<TAB>checked<TAB>selected<TAB>value
//          <TAB>left,top,right,bottom[<TAB>item]...
//   END
//   SHOT<TAB>name                        the test took the screenshot `name`
//   HANDSHAKE<TAB>name                   the test answered the handshake `name`
//   STEP<TAB>number<TAB>verb             step `number` (from 1) is done
//   FAILED<TAB>number<TAB>message        step `number` failed; the driver ended the program
//
// role is frame, page or background; visible is the window's own visible style (1 or 0); checked is the
// check state of a check box or radio button, else -1; selected the selected item of a list or combo
// box, else -1; value the position of a progress bar, else -1; items are a list's or combo box's items.
// Rectangles are in screen pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ObservedControl {
  std::wstring role;
  int id = 0;
  std::wstring class_name;
  std::wstring text;
  bool visible = false;
  bool enabled = false;
  int checked = -1;
  int selected = -1;
  int value = -1;
  RECT rect = {};
  std::vector<std::wstring> items;
};

std::string FormatStateRecord(const std::wstring& label);
std::string FormatWindowRecord(const std::wstring& role, const std::wstring& class_name, const std::wstring& caption,
                               bool visible, bool enabled, const RECT& rect);
std::string FormatControlRecord(const ObservedControl& control);
std::string FormatEndRecord();
std::string FormatShotRecord(const std::wstring& name);
std::string FormatHandshakeRecord(const std::wstring& name);
std::string FormatStepRecord(int number, const std::wstring& verb);
std::string FormatFailedRecord(int number, const std::wstring& message);
