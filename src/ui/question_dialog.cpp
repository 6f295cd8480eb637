/*
 * Shows a modal question with Yes, Yes To All and No buttons and returns the button pressed.
 * Unattended runs show nothing.
 */
#include "ui/question_dialog.h"

#include <windows.h>

#include "base/process_state.h"
#include "ui/dialog_ids.h"
#include "ui/packed_dialogs.h"

struct QuestionTexts {
  const char* caption;
  const char* question;
};

// The texts are read only at WM_INITDIALOG, through a pointer to AskYesToAllQuestion's local
// struct, which stays valid while the modal dialog runs.
static INT_PTR CALLBACK AnswerQuestion(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    const QuestionTexts* texts = (const QuestionTexts*)lparam;
    SetWindowTextA(dialog, texts->caption);
    SetDlgItemTextA(dialog, kQuestionText, texts->question);
    SendDlgItemMessageA(dialog, kQuestionIcon, STM_SETICON, (WPARAM)LoadIconA(nullptr, IDI_QUESTION), 0);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  // The close box and Esc arrive as the No button's id.
  WORD id = LOWORD(wparam);
  int answer = id == kYesButton ? kAnswerYes : id == kYesToAllButton ? kAnswerYesToAll
             : id == kNoButton  ? kAnswerNo  : 0;
  // Each answer is nonzero, so the dialog's result is positive, and other commands return FALSE
  // for default handling.
  if (answer) EndDialog(dialog, answer);
  return answer != 0;
}

int AskYesToAllQuestion(void* owner, const char* caption, const char* question) {
  if (g_process.unattended) return kAnswerNo;  // keeps what the question would delete
  QuestionTexts texts = {caption, question};
  INT_PTR answer = ShowPackedDialog(kQuestionDialog, (HWND)owner, AnswerQuestion, (LPARAM)&texts);
  // A result of zero or less, as from a dialog that could not be shown, becomes No.
  return answer > 0 ? (int)answer : kAnswerNo;
}
