// The question with a third answer, Yes To All, that the uninstaller asks about shared files.
#pragma once

// Answers of AskYesToAllQuestion.
const int kAnswerYes = 1;
const int kAnswerYesToAll = 2;
const int kAnswerNo = 3;

// Asks question in the question dialog owned by owner, titled caption. The close box, Esc, and a
// dialog that cannot be shown answer No.
int AskYesToAllQuestion(void* owner, const char* caption, const char* question);
