// The wizard driver's script: one step per line, the verb and its arguments separated by tabs, texts in
// UTF-8 escaped as in the records (\\ \t \n \r \xHH). Empty lines and lines starting with # are skipped.
//
//   wait-page TITLE          until the current page's title (control 1001) reads TITLE
//   wait-control ID          until the current page has a control ID
//   wait-text ID TEXT        until the current page's control ID reads TEXT (a status line, say)
//   state LABEL              record the frame, the page, their controls and the background window
//   set-text ID TEXT         set a page control's text (an edit: as if typed, so the page hears of it)
//   select ID ITEM           choose the item ITEM of a page's list or combo box, as a click would
//   check ID 0|1             tick or clear a page's check box by clicking it when needed
//   click ID                 click a visible, enabled button of the frame, else of the page
//   answer BUTTON [SHOT]     wait for the next message box, screenshot SHOT first if given, press BUTTON
//   shot NAME                screenshot by handshake: create NAME.shot, wait until the test removed it
//   handshake NAME           create NAME.wait in the exchange folder and wait until the test removed it
//   close-wizard             press the close box of the wizard's frame
//   press-enter              press Enter where the wizard's keyboard focus is
//   close-background         press the close box of the background window
//   sleep MS
//   walk PREFIX              the default way through: on each new page record the state and take the
//                            screenshot "PREFIX-NN-TITLE" (the title in lower case, with dashes), then
//                            press Next, or wait while the installing page works, or press Finish
//                            (after clearing the launch and readme boxes); ends when the program ends
//   wait-end                 until the program has ended
//
// Message boxes that no answer step waits for are recorded and answered as the watcher does (Cancel,
// else No, else OK).
#pragma once

#include <string>
#include <vector>

struct ScriptStep {
  int number = 0;  // line order, from 1
  std::wstring verb;
  std::vector<std::wstring> arguments;
};

// Returns an empty message on success.
std::wstring ReadScript(const std::wstring& path, std::vector<ScriptStep>* steps);
