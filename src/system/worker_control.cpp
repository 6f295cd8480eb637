#include "system/worker_control.h"

#include <windows.h>

#include "base/file_io.h"

WorkerControl g_worker;

bool CreateWorkerEvents() {
  g_worker.uninstall_done_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_worker.install_done_event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_worker.continue_event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  return g_worker.uninstall_done_event && g_worker.install_done_event && g_worker.continue_event;
}

void ReleaseWorkerEvents() {
  CloseIfOpen(g_worker.uninstall_done_event);
  CloseIfOpen(g_worker.install_done_event);
  CloseIfOpen(g_worker.continue_event);
}

bool StartWorker(WorkerProcedure procedure, void* parameter) {
  DWORD thread_id = 0;
  g_worker.thread = CreateThread(nullptr, 0, procedure, parameter, 0, &thread_id);
  g_worker.thread_id = g_worker.thread ? thread_id : 0;
  return g_worker.thread != nullptr;
}

void MakeWorkerQueue() {
  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

// Until a watcher pauses or cancels the worker (never, in a silent run), there is nothing to wait for and
// no quit message to find: the check costs no system call per item.
bool IsWorkerCancelled() {
  if (!*(volatile uint8_t*)&g_worker.held) return false;
  WaitForSingleObject(g_worker.continue_event, INFINITE);
  MSG message;
  return PeekMessageA(&message, (HWND)-1, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

void PauseWorker() {
  g_worker.held = 1;
  ResetEvent(g_worker.continue_event);
}

void ResumeWorker() { SetEvent(g_worker.continue_event); }

// The quit message goes first, so that the worker finds it right after its wait.
void CancelWorker() {
  g_worker.cancelled = 1;
  g_worker.held = 1;
  if (g_worker.thread_id) PostThreadMessageA(g_worker.thread_id, WM_QUIT, 0, 0);
  ResumeWorker();
}

void WaitForWorker() {
  HANDLE thread = g_worker.thread;
  if (!thread) return;
  // A peek that removes nothing still handles the messages other threads send to this one; posted
  // input stays queued, so the user cannot press a wizard button while it waits.
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  CloseHandle(thread);
  g_worker.thread = nullptr;
  g_worker.thread_id = 0;
}

bool IsEventSet(void* event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }
