// How a worker (the install or the uninstall worker) tells whoever watches it what it is doing. The
// wizard's pages watch through this interface and alone know their controls; a silent run or a
// rollback passes no watcher, and the helpers below then do nothing.
#pragma once

#include <stdint.h>

#include "base/string_list.h"

// Answers of WorkerWatcher::AskSharedFile.
const int kSharedFileYes = 1;
const int kSharedFileYesToAll = 2;
const int kSharedFileNo = 3;

// Called on the worker's thread. An implementation may send to windows of the main thread: the main
// thread waits for workers with WaitForWorker, which answers such calls.
class WorkerWatcher {
 public:
  virtual void ShowPhase(const char* text) {}
  virtual void ShowItem(const char* text) {}  // the file, folder or link being made
  virtual void ShowProgress(uint32_t percent) {}  // 0..100
  // The run is over (and, for a failed installation, undone); WorkerRun::outcome is final.
  virtual void RunEnded(bool succeeded) {}
  // The uninstall's question whether a shared file that no program uses any more may go: Yes, Yes To
  // All or No. Whoever cannot ask keeps the file.
  virtual int AskSharedFile(const char* caption, const char* question) { return kSharedFileNo; }

  void* question_owner = nullptr;  // the window that owns the worker's questions
};

// What the run leaves for the end of the program; read only after the worker thread has ended.
struct WorkerOutcome {
  uint8_t succeeded;
  uint8_t no_errors;        // no error was put to the user on the way
  uint8_t files_in_use;     // files wait for the next restart to be replaced
  uint8_t restart_needed;   // the run is complete only after a restart
  uint8_t restart_offered;  // the end of the run offers the restart (files were in use)
  const StringList* leftover_folders;  // uninstall: folders that still hold other files
};

// The parameter of every worker thread.
struct WorkerRun {
  WorkerWatcher* watcher;  // null: nobody watches (silent run, rollback)
  WorkerOutcome outcome;
};

inline void* QuestionOwner(WorkerWatcher* watcher) { return watcher ? watcher->question_owner : nullptr; }

inline void ShowPhase(WorkerWatcher* watcher, const char* text) {
  if (watcher) watcher->ShowPhase(text ? text : "");
}

inline void ShowItem(WorkerWatcher* watcher, const char* text) {
  if (watcher) watcher->ShowItem(text ? text : "");
}

inline void ShowProgress(WorkerWatcher* watcher, uint32_t percent) {
  if (watcher) watcher->ShowProgress(percent);
}
