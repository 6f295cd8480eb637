// The Yes / Yes To All / No question, answered from another thread as a user would answer it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "ui/dialog_ids.h"
#include "ui/question_dialog.h"

namespace {

const int kCloseBox = -1;

// What the helper thread found in the dialog before it answered.
struct SeenDialog {
  bool found = false;
  std::string question;
  bool has_icon = false;
};

// Waits up to five seconds for the dialog titled caption, notes what it shows, then presses the
// button with the given id, or the close box.
void Answer(const char* caption, int button, SeenDialog* seen) {
  HWND dialog = nullptr;
  for (int i = 0; i < 500 && !(dialog = FindWindowA("#32770", caption)); ++i) Sleep(10);
  if (!dialog) return;
  seen->found = true;
  char text[256] = "";
  GetDlgItemTextA(dialog, kQuestionText, text, sizeof(text));
  seen->question = text;
  seen->has_icon = SendDlgItemMessageA(dialog, kQuestionIcon, STM_GETICON, 0, 0) != 0;
  if (button == kCloseBox) {
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else {
    PostMessageA(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
  }
}

TEST(QuestionDialog, EachButtonGivesItsAnswerAndTheCloseBoxSaysNo) {
  struct Case {
    int button;
    int answer;
  } cases[] = {
      {kYesButton, kAnswerYes},
      {kYesToAllButton, kAnswerYesToAll},
      {kNoButton, kAnswerNo},
      {kCloseBox, kAnswerNo},
  };
  for (const Case& c : cases) {
    const std::string caption = "Remove Shared File " + std::to_string(c.button);
    const char question[] = "Remove the shared file 'C:\\x\\50%.dll' & more?";  // no & prefix
    SeenDialog seen;
    std::thread answerer(Answer, caption.c_str(), c.button, &seen);
    int answer = AskYesToAllQuestion(nullptr, caption.c_str(), question);
    answerer.join();
    ASSERT_TRUE(seen.found) << caption;
    EXPECT_EQ(answer, c.answer) << caption;
    EXPECT_EQ(seen.question, question);
    EXPECT_TRUE(seen.has_icon);
  }
}

}  // namespace
