// Cancelling a running installation the way the wizard does it, with the installing page's real
// watcher: the frame pauses the worker, tells it to stop and waits for its thread, and the worker stops
// at its next check and undoes everything it made. The page here is a bare window with the controls the
// watcher writes to. The cancel comes at three moments: between two file groups, while a large file is
// being inflated (the worker keeps sending progress while the frame waits), and while the worker is
// inside a call that sends to the page. None of them may hang.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "base/process_state.h"
#include "log/install_log.h"
#include "package/package_reader.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "startup/init_steps.h"
#include "support/test_files.h"
#include "system/worker_control.h"
#include "ui/install_page_watcher.h"
#include "uninstall/rollback.h"

namespace {

const UINT kCancelRequest = WM_APP + 1;  // what the test posts to the frame, as a click on Cancel would
const UINT kSetPosition = WM_USER + 2;   // PBM_SETPOS, as the progress control receives it
const DWORD kHangSeconds = 60;

enum class CancelMoment { AtItem, InsideLargeFile, WhileSending };

struct CancelRun {
  CancelMoment moment = CancelMoment::AtItem;
  std::string cancel_at;       // AtItem: the item text that makes the test cancel
  std::string watched_file;    // a file that must be on disk when the cancel comes
  bool watched_file_was_there = false;
  bool cancel_requested = false;
  bool cancel_done = false;
  std::string item_at_cancel;  // the item text when the frame began to wait
  UINT last_position = 0;
  UINT position_at_cancel = 0;
  UINT positions_after_cancel = 0;  // progress the worker sent while the frame waited for it
  UINT outcome_message = 0;
  std::string item_text;
  HANDLE about_to_send = nullptr;  // WhileSending: set by the watcher just before it sends
};
CancelRun g_run;

// The real watcher, with a mark set just before it sends anything to the page.
class SignallingWatcher : public InstallPageWatcher {
 public:
  explicit SignallingWatcher(void* page) : InstallPageWatcher(page) {}
  void ShowItem(const char* text) override {
    SetEvent(g_run.about_to_send);
    InstallPageWatcher::ShowItem(text);
  }
  void ShowProgress(uint32_t percent) override {
    SetEvent(g_run.about_to_send);
    InstallPageWatcher::ShowProgress(percent);
  }
};

// A click on Cancel: the frame pauses the worker at once and asks the user; the answer Yes comes later.
void RequestCancel(HWND window) {
  if (g_run.cancel_requested) return;
  g_run.cancel_requested = true;
  g_run.watched_file_was_there = Exists(g_run.watched_file);
  PauseWorker();
  PostMessageA(GetAncestor(window, GA_ROOT), kCancelRequest, 0, 0);
}

// What the frame does when the user has confirmed the cancel.
void CancelLikeTheFrame() {
  if (g_run.moment == CancelMoment::WhileSending) {
    // Let the paused worker go on to its next call to the page. This thread answers nothing until it
    // waits below, so that call stays pending: the worker is inside it when the wait begins.
    ResetEvent(g_run.about_to_send);
    ResumeWorker();
    WaitForSingleObject(g_run.about_to_send, 10000);
    Sleep(50);
  }
  g_run.item_at_cancel = g_run.item_text;
  g_run.position_at_cancel = g_run.last_position;
  CancelWorker();
  WaitForWorker();
  g_run.cancel_done = true;
}

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  int id = GetDlgCtrlID(window);
  if (message == WM_SETTEXT && id == 1005 && lparam) {
    g_run.item_text = (const char*)lparam;
    if (g_run.moment != CancelMoment::InsideLargeFile && g_run.item_text == g_run.cancel_at) {
      RequestCancel(window);
    }
  }
  if (message == kSetPosition && id == 1023) {
    g_run.last_position = (UINT)wparam;
    if (g_run.cancel_requested && !g_run.cancel_done) ++g_run.positions_after_cancel;
    // Well inside the large file, which takes up nearly all of the package.
    if (g_run.moment == CancelMoment::InsideLargeFile && wparam >= 20) RequestCancel(window);
  }
  if (message == kCancelRequest) CancelLikeTheFrame();
  if (message == kInstallFailedMessage || (message == WM_COMMAND && LOWORD(wparam) == kNextCommand)) {
    g_run.outcome_message = message;
    PostQuitMessage(0);
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND MakeWindow(HWND parent, int id) {
  DWORD style = parent ? WS_CHILD : WS_OVERLAPPED;
  return CreateWindowExA(0, "TlvCancelTest", "", style, 0, 0, 400, 300, parent, (HMENU)(INT_PTR)id, nullptr,
                         nullptr);
}

std::string ReadAll(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string text(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, &text[0], (DWORD)text.size(), &read, nullptr);
  CloseHandle(file);
  return text;
}

tlv::Bytes RandomBytes(size_t size) {
  tlv::Bytes bytes(size);
  uint32_t state = 12345;
  for (uint8_t& byte : bytes) {
    state = state * 1103515245 + 12345;
    byte = (uint8_t)(state >> 16);
  }
  return bytes;
}

// "Demo" into install_path with an uninstaller; one file group per entry of groups, each holding a file
// of the given size (the large ones compressed, so that they are inflated piece by piece).
std::string WriteSetupProgram(const std::string& install_path, const std::vector<std::pair<std::string, size_t>>& groups) {
  tlv::SetupProgramContents contents;
  std::string stub = ReadAll(ProgramFolder() + "\\stub.exe");
  contents.stub.assign(stub.begin(), stub.end());
  tlv::SettingsStream settings;
  tlv::ProductRecord product;
  product.shortName = "Demo";
  product.fullName = "Demo 1.0";
  product.installFlags = tlv::kInstallCreateUninstaller;
  settings.AddProduct(product);
  settings.AddVariable("%InstallPath%", install_path);
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  for (const auto& [name, size] : groups) {
    tlv::FileGroup group;
    group.destination = "%InstallPath%\\" + name;
    tlv::StoreMode mode = size > 4096 ? tlv::StoreMode::Compressed : tlv::StoreMode::Raw;
    group.entries.push_back(tlv::MakeFileEntry("file.bin", 0, RandomBytes(size), mode));
    contents.fileGroups.push_back(group);
  }
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(setup.ok()) << setup.error;
  std::string path = g_process.temp_folder + std::string("\\tlv-cancel-setup.exe");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, setup.bytes.data(), (DWORD)setup.bytes.size(), &written, nullptr);
  CloseHandle(file);
  return path;
}

// A hang is reported as a failed test instead of a run that never ends.
DWORD WINAPI Watchdog(void* done) {
  if (WaitForSingleObject(done, kHangSeconds * 1000) == WAIT_OBJECT_0) return 0;
  fprintf(stderr, "InstallCancel: no end after %lu seconds: the frame and the worker wait for each other\n",
          kHangSeconds);
  fflush(stderr);
  ExitProcess(3);
}

class InstallCancel : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(InitStep(kProcessStep));
    InitStep(kLanguageNamesStep);
    ASSERT_TRUE(InitStep(kTempFolderStep));
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = TestWindowProc;
    window_class.lpszClassName = "TlvCancelTest";
    RegisterClassA(&window_class);
  }

  // Each test is one installation, as in a process of its own: its log starts empty.
  void SetUp() override {
    ReleaseInstallLog();
    g_run = CancelRun();
    g_run.about_to_send = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    install_path_ = g_process.temp_folder + std::string("\\TlvCancel");
  }

  // Installs the package with a page and its watcher, as the installing page does, and runs the
  // message loop until the frame hears the end of the run.
  void Install(const std::string& setup) {
    g_process.own_file =
        CreateFileA(setup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(g_process.own_file, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LoadSettingsBlock());
    g_process.silent = 0;
    HWND frame = MakeWindow(nullptr, 0);
    HWND page = MakeWindow(frame, 0);
    MakeWindow(page, 1023);
    MakeWindow(page, 1004);
    MakeWindow(page, 1005);
    SignallingWatcher watcher(page);
    WorkerRun run = {&watcher, {}};

    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, done, 0, nullptr);
    ASSERT_TRUE(StartWorker(InstallWithRollback, &run));
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    WaitForWorker();
    SetEvent(done);
    WaitForSingleObject(watchdog, INFINITE);
    CloseHandle(watchdog);
    CloseHandle(done);
    CloseHandle(g_process.own_file);
    g_process.own_file = nullptr;
    DestroyWindow(frame);
    DeleteFileA(setup.c_str());
    succeeded_ = run.outcome.succeeded;
  }

  void ExpectEverythingUndone() {
    EXPECT_TRUE(g_run.cancel_done);
    EXPECT_FALSE(succeeded_);
    EXPECT_EQ(g_run.outcome_message, kInstallFailedMessage);
    EXPECT_FALSE(Exists(install_path_)) << "the whole installation is undone";
    EXPECT_FALSE(IsEventSet(g_worker.install_done_event));
  }

  std::string install_path_;
  bool succeeded_ = true;
};

TEST_F(InstallCancel, CancelBetweenGroupsUndoesTheFirstGroup) {
  std::string setup = WriteSetupProgram(install_path_, {{"one", 100}, {"two", 100}});
  g_run.cancel_at = install_path_ + "\\two";
  g_run.watched_file = install_path_ + "\\one\\file.bin";
  Install(setup);
  EXPECT_TRUE(g_run.watched_file_was_there) << "the cancel came after the first group";
  ExpectEverythingUndone();
}

// The worker stops only after the file, but the frame, waiting for it, keeps answering its progress.
TEST_F(InstallCancel, CancelInsideALargeFileWaitsForItWithoutHanging) {
  std::string setup = WriteSetupProgram(install_path_, {{"large", 24u << 20}, {"after", 100}});
  g_run.moment = CancelMoment::InsideLargeFile;
  Install(setup);
  EXPECT_EQ(g_run.item_at_cancel, install_path_ + "\\large\\file.bin");
  EXPECT_LT(g_run.position_at_cancel, 90u);
  EXPECT_GT(g_run.positions_after_cancel, 0u) << "the worker went on sending while the frame waited";
  EXPECT_FALSE(Exists(install_path_ + "\\after")) << "no group after the cancel";
  ExpectEverythingUndone();
}

TEST_F(InstallCancel, CancelWhileTheWorkerSendsToThePageDoesNotHang) {
  std::string setup = WriteSetupProgram(install_path_, {{"one", 100}, {"two", 100}, {"three", 100}});
  g_run.moment = CancelMoment::WhileSending;
  g_run.cancel_at = install_path_ + "\\one";
  Install(setup);
  ExpectEverythingUndone();
}

}  // namespace
