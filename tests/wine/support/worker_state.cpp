/*
 * Fills the global process, package, log, worker and install state that the code under test reads,
 * in three layers. Each set-up calls the layer below it, and each tear-down ends by calling the
 * one below. A test pairs each set-up with its own tear-down.
 */
#include "worker_state.h"

#include <windows.h>

#include <string>

#include "base/columns.h"
#include "base/process_state.h"
#include "install/install_state.h"
#include "log/install_log.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "system/worker_control.h"
#include "test_files.h"

namespace {

// The setup state points into these.
std::string g_temp_folder;
StringList* g_error_table = nullptr;

}  // namespace

void SetUpLogState() {
  g_temp_folder = TempFolder();
  // The global keeps a pointer into g_temp_folder, so that string must stay alive until
  // TearDownLogState clears the pointer.
  g_process.temp_folder = (char*)g_temp_folder.c_str();
  g_package.full_product_name = (char*)"Tool Deluxe";
  g_package.short_product_name = (char*)"Tool";
  ReleaseInstallLog();
}

void TearDownLogState() {
  CloseRollbackLog();
  if (g_log.rollback_log_path) DeleteFileA(g_log.rollback_log_path);
  ReleaseInstallLog();
  g_process.temp_folder = nullptr;
  g_package.full_product_name = nullptr;
  g_package.short_product_name = nullptr;
}

bool SetUpWorkerState() {
  SetUpLogState();
  // Manual-reset and created signalled, so waits on it return at once.
  g_worker.continue_event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  return CreateColumnList();
}

void TearDownWorkerState() {
  CloseHandle(g_worker.continue_event);
  g_worker.continue_event = nullptr;
  g_worker.thread_id = 0;
  g_worker.cancelled = 0;
  g_worker.held = 0;
  TearDownLogState();
}

void SetUpPhaseState(const char* caption, const std::vector<std::pair<int, const char*>>& error_texts) {
  SetUpWorkerState();
  g_error_table = FindStringTable(kErrorTable, g_package.current_language);
  g_error_table->Create(4);
  for (const auto& error : error_texts) g_error_table->Set(error.first, error.second);
  g_package.setup_caption = (char*)caption;
  g_install.no_errors = 1;
  // The rollback log is made last, once the temporary folder and the names it is made from are
  // set.
  CreateRollbackLog();
}

void TearDownPhaseState() {
  g_error_table->Destroy();
  g_error_table = nullptr;
  g_package.setup_caption = nullptr;
  TearDownWorkerState();
}

std::string ReadRollbackLogBody() {
  CloseRollbackLog();
  std::string text = ReadWholeFile(g_log.rollback_log_path);
  size_t body = 0;
  // Skips past the fourth line end. Four header lines followed by "b,x" leave just "b,x" and its
  // line end.
  for (int line = 0; line < 4; ++line) body = text.find('\n', body) + 1;
  return text.substr(body);
}
