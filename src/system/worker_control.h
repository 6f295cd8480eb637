// The one place where a worker thread (install or uninstall) is started, paused, resumed, cancelled and
// waited for. The worker checks IsWorkerCancelled before every step; whoever watches it (the wizard)
// uses the other calls from the main thread.
#pragma once

#include <stdint.h>

struct WorkerControl {
  void* continue_event;        // manual reset, set while the worker may go on
  void* install_done_event;    // set once by the install worker when it reached its successful end
  void* uninstall_done_event;  // the same for the uninstall worker
  void* thread;                // the running worker, or null
  uint32_t thread_id;
  uint8_t cancelled;  // the watcher cancelled the worker (a stop for any other reason is a failure)
  uint8_t held;       // the watcher paused or cancelled the worker at least once
};

extern WorkerControl g_worker;

// The three events; false when the system refuses one.
bool CreateWorkerEvents();
void ReleaseWorkerEvents();

typedef unsigned long(__stdcall* WorkerProcedure)(void* parameter);

// Starts the worker thread; false when the system refuses.
bool StartWorker(WorkerProcedure procedure, void* parameter);

// Worker side: waits while the worker is paused, then true when it has been cancelled. The worker's
// message queue must exist (MakeWorkerQueue) before anybody can cancel it.
bool IsWorkerCancelled();
void MakeWorkerQueue();

// Watcher side, on the main thread. Pause keeps the worker at its next check (while the user is
// asked whether to cancel); Resume lets it go on; Cancel makes its next check report the cancel.
void PauseWorker();
void ResumeWorker();
void CancelWorker();

// Waits for the worker thread to end and forgets it. Messages that the worker sends to windows of this
// thread meanwhile (texts, progress, the owner of a question box) are answered, so a worker inside such
// a call can never deadlock with the waiting thread. Returns at once when no worker runs.
void WaitForWorker();

// Whether the event has been set (the run reached its end), without waiting.
bool IsEventSet(void* event);
