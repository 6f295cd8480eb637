/*
 * Runs the installation with the wizard. The rich-edit library is loaded only when the licence or
 * readme page is enabled; then the graphics, the optional background window and the frame are
 * built, and messages are pumped until the loop ends. Afterwards the program lists run for the
 * pages from the last one shown through the finish page. When the worker has signalled that the
 * installation is done, the exit code is set and errors, the restart and the programs to open are
 * handled. The background window is destroyed at the end whether the wizard ran or not.
 */
#include "startup/run_wizard.h"

#include <windows.h>

#include "base/package_numbers.h"
#include "base/memory.h"
#include "install/install_state.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "startup/end_of_run.h"
#include "system/library_loader.h"
#include "system/message_box.h"
#include "system/program_launch.h"
#include "system/system_facts.h"
#include "system/worker_control.h"
#include "ui/background_window.h"
#include "ui/wizard_frame.h"
#include "ui/wizard_graphics.h"
#include "ui/wizard_state.h"

// The licence and readme pages show their texts in a rich-edit control, whose library is loaded only
// for them.
static bool LoadRichEditWhenNeeded() {
  if (!g_package.pages[kLicencePage].enabled && !g_package.pages[kReadmePage].enabled) return true;
  g_system.rich_edit_library = LoadSystemLibrary("RichEd32.Dll");
  if (g_system.rich_edit_library) return true;
  ShowStartupError("Error loading %s library.", "riched32.dll");
  return false;
}

static bool ShowWizard() {
  ResetWizardState();
  CreateWizardGraphics();
  HWND owner = GetDesktopWindow();
  if (g_package.background_window) {
    HWND background = CreateBackgroundWindow();
    g_wizard.background_window = background;
    // When the background window cannot be created, the desktop stays the owner.
    if (background) owner = background;
  }
  g_wizard.owner = owner;
  HWND frame = CreateWizardFrame(owner);
  if (!frame) {
    ShowStartupError("Error creating the setup window.");
    return false;
  }
  MSG message;
  // GetMessageA returns 0 on WM_QUIT and -1 on error, and both end the loop; IsDialogMessageA
  // gives the frame its keyboard navigation.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (!IsDialogMessageA(frame, &message)) DispatchMessageA(&message);
  }
  return true;
}

static void OpenAfterInstall(int program) {
  // The finish page may have cleared the launch flag; an entry whose expansion fails opens
  // nothing.
  if (!g_package.launch_after_install[program]) return;
  char* path = ExpandVariables(g_package.after_install_programs[program]);
  if (path) LaunchProgram("open", path, GetVariable("%InstallPath%"), 0, 0, 0, nullptr, nullptr);
  FreeMemory(path);
}

static void FinishInstallation() {
  HWND owner = (HWND)g_wizard.owner;
  bool finish_page = g_package.pages[kFinishPage].enabled != 0;
  // Over the background window, messages are owned by it and are not system-modal; over the
  // desktop they are.
  uint32_t style_base = g_wizard.background_window ? 0 : kSystemModal;
  if (!g_install.no_errors && !finish_page) ShowCompletedWithErrors(owner, style_base);
  // Programs are opened only when no restart is needed.
  if (!g_install.reboot_required) {
    OpenAfterInstall(1);  // the readme first, then the program
    OpenAfterInstall(0);
    return;
  }
  if (!finish_page) {
    if (g_install.restart_now) AskToRestart(owner, style_base);
    return;
  }
  // With a finish page, the restart is not asked about again here; otherwise only the reminder is
  // shown, with the short product name as its argument.
  if (g_install.restart_now) {
    RestartOrReport(style_base);
    return;
  }
  const char* reminder = LookupString(kMessageTable, kMessageRestartReminder);
  ShowMessage(owner, g_package.setup_caption, reminder ? reminder : "", g_package.short_product_name,
              style_base);
}

void RunWizardInstall() {
  if (!LoadRichEditWhenNeeded()) return;
  if (ShowWizard()) {
    int last = g_wizard.last_page;
    // A negative last page runs no lists. A wizard that ended on the uninstall page runs only the
    // finish page's lists.
    if (last >= 0) RunPageProgramLists(last == kUninstallPage ? kFinishPage : last, kFinishPage);
    if (IsEventSet(g_worker.install_done_event)) {
      SetInstalledExitCode();
      FinishInstallation();
    }
  }
  if (g_wizard.background_window) DestroyWindow((HWND)g_wizard.background_window);
  g_wizard.background_window = nullptr;
}
