// Cancelling a running installation the way the wizard does it: the worker is told through a quit
// message in its queue, stops at its next check and undoes everything it made. The page here is a bare
// window with the controls the worker writes to; when it shows the second group's folder, the test
// cancels, so the first group is already on disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "install/install_worker.h"
#include "package/package_reader.h"
#include "package_writer.h"
#include "settings_stream.h"
#include "startup/init_steps.h"
#include "startup/setup_state.h"
#include "support/test_files.h"

namespace {

const UINT kFailedOutcome = WM_USER + 12;
const UINT kCompletedCommand = 1011;

struct CancelRun {
  std::string cancel_at;  // the text of the item control that makes the test cancel
  DWORD worker_thread_id = 0;
  bool first_group_was_written = false;
  std::string first_file;
  UINT outcome = 0;  // kFailedOutcome, or WM_COMMAND for the completion command
};
CancelRun g_run;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETTEXT && GetDlgCtrlID(window) == 1005 && lparam &&
      g_run.cancel_at == (const char*)lparam) {
    g_run.first_group_was_written = Exists(g_run.first_file);
    PostThreadMessageA(g_run.worker_thread_id, WM_QUIT, 0, 0);
  }
  if (message == kFailedOutcome || (message == WM_COMMAND && LOWORD(wparam) == kCompletedCommand)) {
    g_run.outcome = message;
    PostQuitMessage(0);
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HWND MakeWindow(const char* kind, HWND parent, int id) {
  DWORD style = parent ? WS_CHILD : WS_OVERLAPPED;
  return CreateWindowExA(0, kind, "", style, 0, 0, 400, 300, parent, (HMENU)(INT_PTR)id, nullptr, nullptr);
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

// Demo into <temp>\TlvCancel with an uninstaller: group "one" with a file, group "two" with a file.
std::string WriteSetupProgram(const std::string& install_path) {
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
  for (const char* name : {"one", "two"}) {
    tlv::FileGroup group;
    group.destination = "%InstallPath%\\" + std::string(name);
    group.entries.push_back(tlv::MakeFileEntry("file.txt", 0, tlv::Bytes(100, 'x'), tlv::StoreMode::Raw));
    contents.fileGroups.push_back(group);
  }
  tlv::SetupProgramResult setup = tlv::WriteSetupProgram(contents);
  EXPECT_TRUE(setup.ok()) << setup.error;
  std::string path = g_setup.temp_folder + std::string("\\tlv-cancel-setup.exe");
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, setup.bytes.data(), (DWORD)setup.bytes.size(), &written, nullptr);
  CloseHandle(file);
  return path;
}

TEST(InstallCancel, CancelBetweenGroupsUndoesTheFirstGroup) {
  ASSERT_TRUE(InitStep(0));
  InitStep(2);
  ASSERT_TRUE(InitStep(5));
  const std::string install_path = g_setup.temp_folder + std::string("\\TlvCancel");
  std::string setup = WriteSetupProgram(install_path);
  g_setup.own_file = CreateFileA(setup.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(g_setup.own_file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(LoadSettingsBlock());
  g_setup.silent = 0;

  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = TestWindowProc;
  window_class.lpszClassName = "TlvCancelTest";
  RegisterClassA(&window_class);
  HWND frame = MakeWindow("TlvCancelTest", nullptr, 0);
  HWND page = MakeWindow("TlvCancelTest", frame, 0);
  MakeWindow("TlvCancelTest", page, 1023);
  MakeWindow("TlvCancelTest", page, 1004);
  MakeWindow("TlvCancelTest", page, 1005);
  g_run.cancel_at = install_path + "\\two";
  g_run.first_file = install_path + "\\one\\file.txt";

  HANDLE worker = CreateThread(nullptr, 0, RunInstallWorker, page, 0, &g_run.worker_thread_id);
  ASSERT_NE(worker, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  WaitForSingleObject(worker, INFINITE);
  CloseHandle(worker);
  CloseHandle(g_setup.own_file);
  g_setup.own_file = INVALID_HANDLE_VALUE;
  DestroyWindow(frame);
  DeleteFileA(setup.c_str());

  EXPECT_TRUE(g_run.first_group_was_written) << "the cancel came after the first group";
  EXPECT_EQ(g_run.outcome, kFailedOutcome);
  EXPECT_FALSE(Exists(install_path + "\\one\\file.txt"));
  EXPECT_FALSE(Exists(install_path + "\\two")) << "made just before the cancel";
  EXPECT_FALSE(Exists(install_path)) << "the whole installation is undone";
  EXPECT_NE(WaitForSingleObject(g_setup.install_done_event, 0), WAIT_OBJECT_0);
}

}  // namespace
