/*
 * Fills each wizard page with package data when it is shown, handles commands from its controls,
 * and writes the user's choices back to variables and package state when the page is left.
 * SetUpPage, OnPageCommand and StorePageChoices all dispatch on the page index. The destination
 * and group pages store their edit windows in g_wizard at setup, so StorePageChoices later reads
 * those same windows. Texts and check marks go through dialog messages, and a text the package
 * lacks leaves the template's. Setting up the installing page starts the install worker, and
 * leaving that page waits for it.
 */
#include "ui/page_setup.h"

#include <windows.h>
#include <richedit.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/package_numbers.h"
#include "base/path.h"
#include "base/pointer_array.h"
#include "base/text.h"
#include "install/component_conditions.h"
#include "install/install_state.h"
#include "package/column_records.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "system/worker_control.h"
#include "ui/dialog_ids.h"
#include "ui/folder_browser.h"
#include "ui/free_space_text.h"
#include "ui/install_page_watcher.h"
#include "ui/start_menu_groups.h"
#include "ui/status_text.h"
#include "ui/destination_rules.h"
#include "ui/wizard_page.h"
#include "ui/wizard_state.h"
#include "uninstall/rollback.h"

// Passed to GetVariable and SetVariable with their percent signs.
const char kInstallPathVariable[] = "%InstallPath%";
const char kGroupVariable[] = "%ShortcutsGroup%";
// Edit limits are one less than this, so a text plus its terminating NUL always fits the buffers
// that read it back.
const int kEditTextSize = MAX_PATH;

// Any nonzero dialog_set selects the compact templates, whose group page has one combo box instead
// of an edit field and a list.
static bool IsCompactSet() { return g_package.dialog_set != 0; }

static HWND Control(HWND page, int id) { return GetDlgItem(page, id); }

static void ShowControl(HWND page, int id) { ShowWindow(Control(page, id), SW_SHOW); }

// Control texts and check marks go through messages: one imported function instead of one for each.
// A text the package does not have leaves the template's.
static void SetControlText(HWND page, int id, const char* text) {
  if (!text) return;
  SendDlgItemMessageA(page, id, WM_SETTEXT, 0, (LPARAM)text);
}

// WM_GETTEXT copies at most size - 1 characters and terminates them, so the buffer always holds a
// string.
static void GetControlText(HWND page, int id, char* text, int size) {
  SendDlgItemMessageA(page, id, WM_GETTEXT, size, (LPARAM)text);
}

static void Check(HWND page, int id, bool checked) {
  SendDlgItemMessageA(page, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// 1 only for BST_CHECKED; an indeterminate box or a missing control gives 0.
static uint8_t IsChecked(HWND page, int id) {
  return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// --- The language page ---

static void SetUpLanguagePage(HWND page) {
  HWND combo = Control(page, kLanguageCombo);
  SetFocus(combo);
  PointerArray* languages = g_package.language_list;
  // A null language list leaves the combo box empty.
  for (int i = 0; languages && i < languages->count; ++i) {
    uintptr_t id = (uintptr_t)GetPointer(languages, i);
    const char* name = g_package.language_names.Get((int)id);
    // An id with no name is still listed as an empty entry, so every language keeps a position
    // carrying its id.
    LRESULT position = SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)(name ? name : ""));
    SendMessageA(combo, CB_SETITEMDATA, position, id);
  }
  // The list sorts itself, so the current language is found by its data afterwards.
  int count = (int)SendMessageA(combo, CB_GETCOUNT, 0, 0);
  for (int position = 0; position < count; ++position) {
    if ((uint16_t)SendMessageA(combo, CB_GETITEMDATA, position, 0) == g_package.current_language) {
      g_wizard.language_selection = position;
      break;
    }
  }
  // If no entry matches the current language, the earlier language_selection is selected.
  SendMessageA(combo, CB_SETCURSEL, g_wizard.language_selection, 0);
}

// The whole wizard follows the language chosen: the page, the frame's caption and the buttons.
static void ChangeLanguage(HWND page, int index) {
  HWND combo = Control(page, kLanguageCombo);
  int position = (int)SendMessageA(combo, CB_GETCURSEL, 0, 0);
  // No selection (CB_ERR) or the entry already chosen changes nothing, so choosing the same
  // language again does not relabel.
  if (position < 0 || position == g_wizard.language_selection) return;
  g_wizard.language_selection = position;
  g_package.current_language = (uint16_t)SendMessageA(combo, CB_GETITEMDATA, position, 0);
  // Sent, not posted, so the relabelling is over before ChangeLanguage returns.
  SendMessageA(page, kRelabelPageMessage, 0, index);
}

// --- The licence and readme pages ---

struct StreamedText {
  const char* next;
  const char* end;
};

// The rich edit control calls this until a call reads 0 bytes, which ends the stream; each call
// copies at most size bytes and moves next on, and returning 0 reports no error.
static DWORD CALLBACK ReadStreamedText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  StreamedText* text = (StreamedText*)cookie;
  LONG left = (LONG)(text->end - text->next);
  *read = left < size ? left : size;
  CopyMemory(buffer, text->next, *read);
  text->next += *read;
  return 0;
}

// Plain text is shown as it is; a text that starts as rich text is shown formatted.
static void ShowDocument(HWND page, const char* text) {
  if (!text) return;
  HWND view = Control(page, kDocumentView);
  // Only a text starting exactly with {\rtf is streamed as RTF; anything else, including RTF after
  // leading spaces, is set as plain text.
  if (memcmp(text, "{\\rtf", 5) != 0) {
    SetWindowTextA(view, text);
    return;
  }
  // The terminating NUL is left out of the stream.
  StreamedText streamed = {text, text + TextLength(text)};
  EDITSTREAM stream = {(DWORD_PTR)&streamed, 0, ReadStreamedText};
  SendMessageA(view, EM_STREAMIN, SF_RTF, (LPARAM)&stream);
}

// --- The destination page ---

static void ShowDiskLabel(HWND page, char drive) {
  const char* text = LookupString(kDestinationPage, kDestinationAvailableSpace);
  if (!text) return;  // the template's text stays
  char letter[2] = {drive, '\0'};
  // Each %DISK% in the text becomes the drive letter, such as D.
  char* label = ReplaceAll(text, "%DISK%", letter, true);
  if (label) SetControlText(page, kAvailableLabel, label);
  FreeMemory(label);
}

static void ShowDriveSpace(HWND page, char drive) {
  // A root with its backslash, such as "C:\", as ShowFreeSpace takes it.
  char root[4] = {drive, ':', '\\', '\0'};
  ShowFreeSpace(root, Control(page, kAvailableSize));
  ShowDiskLabel(page, drive);
}

static void SetUpDestinationPage(HWND page) {
  HWND edit = Control(page, kDestinationEdit);
  g_wizard.destination_edit = edit;
  SetFocus(edit);
  const char* install_path = GetVariable(kInstallPathVariable);
  // A copy, so the trailing separator is stripped without touching the variable; out of memory
  // leaves the template's page.
  char* path = DuplicateText(install_path ? install_path : "", 0);
  if (!path) return;
  StripTrailingSeparator(path);
  // What the page shows is what the installation gets: no longer path than it can take.
  SendMessageA(edit, EM_LIMITTEXT, kEditTextSize - 1, 0);
  SetWindowTextA(edit, path);
  char required[16];
  // Whole kilobytes, rounded down: 1,500,000 bytes shows "1464 Kb".
  wsprintfA(required, "%u Kb", g_package.package_header.total_size / 1024);
  SetControlText(page, kRequiredSize, required);
  // The path's first character, upper-cased, is taken as the drive letter.
  ShowDriveSpace(page, UpperChar(path[0]));
  FreeMemory(path);
}

// The free space follows the drive letter as the user types.
static void UpdateDriveSpace(HWND page) {
  char path[kEditTextSize];
  GetControlText(page, kDestinationEdit, path, sizeof(path));
  char drive = UpperChar(path[0]);
  char root[3] = {drive, ':', '\0'};
  // Only a letter A to Z whose drive exists updates the display; a network path or a half-typed
  // one keeps the last values shown.
  if (drive < 'A' || drive > 'Z' || !PathExists(root, nullptr)) return;
  ShowDriveSpace(page, drive);
  // Both controls are marked for repainting so the new texts replace the old ones on screen.
  InvalidateDlgItem(page, kAvailableLabel, true);
  InvalidateDlgItem(page, kAvailableSize, true);
}

static void BrowseForDestination(HWND page) {
  char typed[kEditTextSize];
  char chosen[MAX_PATH];
  GetControlText(page, kDestinationEdit, typed, sizeof(typed));
  // start may be null, which the browser takes as no preselection.
  char* start = FindNearestExistingFolder(typed, nullptr);
  char* title = ExpandVariables(LookupString(kDestinationPage, kDestinationBrowseTitle));
  if (BrowseForFolder(page, title, start, chosen)) {
    const char* install_path = GetVariable(kInstallPathVariable);
    // The chosen folder is combined with the folder name that DefaultFolderName takes from the
    // current install path.
    char* path = AppendDefaultFolder(chosen, DefaultFolderName(install_path ? install_path : ""));
    if (path) SetControlText(page, kDestinationEdit, path);
    FreeMemory(path);
  }
  FreeMemory(title);
  FreeMemory(start);
}

// --- The program group page ---

static void EnableGroupControls(HWND page, bool enabled) {
  // Controls of both sets are switched; ids the current set lacks give a null window, and
  // EnableWindow then has no effect.
  EnableWindow(Control(page, kGroupCombo), enabled);
  EnableWindow(Control(page, kGroupEdit), enabled);
  EnableWindow(Control(page, kGroupList), enabled);
}

static void SetUpShortcutChoice(HWND page, int id, ShortcutKind kind, uint8_t offer_flag) {
  // A box is enabled only when the package lets the user choose that kind and has shortcuts of it;
  // its check mark follows create_shortcuts either way.
  bool offered = (g_package.install_flags & offer_flag) && g_package.has_shortcuts[kind];
  EnableWindow(Control(page, id), offered);
  Check(page, id, g_package.create_shortcuts[kind] != 0);
}

static void SetUpGroupPage(HWND page) {
  SetUpShortcutChoice(page, kGroupCheck, kGroupShortcuts, kUserChoosesGroupFlag);
  SetUpShortcutChoice(page, kDesktopCheck, kDesktopShortcuts, kUserChoosesDesktopFlag);
  SetUpShortcutChoice(page, kQuickLaunchCheck, kQuickLaunchShortcuts, kUserChoosesQuickLaunchFlag);
  // Only enabled here; with group shortcuts off, the controls keep the state the template gives
  // them.
  if (g_package.create_shortcuts[kGroupShortcuts]) EnableGroupControls(page, true);
  bool compact = IsCompactSet();
  HWND text = Control(page, compact ? kGroupCombo : kGroupEdit);
  HWND list = Control(page, compact ? kGroupCombo : kGroupList);
  // In the compact set one combo box is both text and list; stored so that CopyChosenGroup and
  // StorePageChoices use the same windows.
  g_wizard.group_text = text;
  g_wizard.group_list = list;
  SetFocus(text);
  SendMessageA(text, compact ? CB_LIMITTEXT : EM_LIMITTEXT, kEditTextSize - 1, 0);
  const char* group = GetVariable(kGroupVariable);
  if (!group) group = "";
  // Added before FillGroupList runs, so the variable's group is always among the entries.
  SendMessageA(list, compact ? CB_ADDSTRING : LB_ADDSTRING, 0, (LPARAM)group);
  FillGroupList(list, compact, group);
  SetWindowTextA(text, group);
  if (compact) return;
  // Only the standard list gets a selection; -1 searches from the start, and a miss (LB_ERR)
  // leaves nothing selected.
  LRESULT position = SendMessageA(list, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)group);
  SendMessageA(list, LB_SETCURSEL, position, 0);
}

static void CopyChosenGroup(HWND page) {
  HWND list = Control(page, kGroupList);
  LRESULT position = SendMessageA(list, LB_GETCURSEL, 0, 0);
  char name[kEditTextSize];
  // No selection, or an entry too long for the buffer, leaves the typed group as it is; a
  // 300-character entry is skipped, not cut.
  if (position < 0 || SendMessageA(list, LB_GETTEXTLEN, position, 0) >= kEditTextSize) return;
  SendMessageA(list, LB_GETTEXT, position, (LPARAM)name);
  SetWindowTextA((HWND)g_wizard.group_text, name);
}

// --- The installing and finish pages ---

static void StartInstallation(HWND page) {
  // Evaluated just before the worker starts, so the run sees the choices made on earlier pages.
  EvaluateComponentConditions();
  SetControlText(page, kCurrentItem, "");
  WorkerRun* run = new WorkerRun();
  // A watcher is made only when the run was created.
  if (run) run->watcher = new InstallPageWatcher(page);
  if (!run || !run->watcher || !StartWorker(InstallWithRollback, run)) {
    // Failing to create the run, its watcher or the worker posts the same message as a failed
    // installation, so the frame handles both the same way.
    PostMessageA(GetParent(page), kInstallFailedMessage, 0, 0);
  }
}

static void SetUpFinishPage(HWND page) {
  // The warning appears when the installation recorded any error.
  if (!g_install.no_errors) ShowControl(page, kErrorsWarning);
  if (g_install.reboot_required) {
    int entry = g_install.files_in_use ? kFinishRestartForFiles : kFinishRestartForProduct;
    SetControlText(page, kClickFinishText, LookupString(kFinishPage, entry));
    Check(page, kRestartCheck, true);
    ShowControl(page, kRestartCheck);
    ShowControl(page, kRestartNote);
    // Returns before the readme and launch boxes are considered, so a pending restart shows only
    // the restart choice.
    return;
  }
  ShowControl(page, kClickFinishText);
  // Index 1 is the readme's flag and index 0 the program's, as StorePageChoices writes them back.
  if (g_package.launch_after_install[1]) {
    Check(page, kReadmeCheck, true);
    ShowControl(page, kReadmeCheck);
  } else {
    // Without a readme the launch box takes the readme box's place.
    RECT place;
    GetRectInParent(Control(page, kReadmeCheck), &place);
    // FALSE skips repainting; the launch box is shown just after, and only when launching is
    // offered.
    MoveWindow(Control(page, kLaunchCheck), place.left, place.top, place.right - place.left,
               place.bottom - place.top, FALSE);
  }
  if (g_package.launch_after_install[0]) {
    Check(page, kLaunchCheck, true);
    ShowControl(page, kLaunchCheck);
  }
}

// Pages without a case keep their template texts.
void SetUpPage(HWND page, int index) {
  switch (index) {
    case kLanguagePage:
      SetUpLanguagePage(page);
      break;
    case kWelcomePage:
      if (IsCompactSet()) SetControlText(page, kPageTitle, LookupString(index, kWelcomeCompactTitle));
      break;
    case kLicencePage:
      ShowDocument(page, g_package.licence_text);
      break;
    case kReadmePage:
      ShowDocument(page, g_package.readme_text);
      break;
    case kDestinationPage:
      SetUpDestinationPage(page);
      break;
    case kStartMenuPage:
      SetUpGroupPage(page);
      break;
    case kInstallingPage:
      StartInstallation(page);
      break;
    case kFinishPage:
      SetUpFinishPage(page);
      break;
  }
}

// True when the command was handled here; any other command is left to the caller.
bool OnPageCommand(HWND page, int index, int id, int notification) {
  if (index == kLanguagePage && id == kLanguageCombo && notification == CBN_SELCHANGE) {
    ChangeLanguage(page, index);
  } else if (index == kDestinationPage && id == kDestinationEdit && notification == EN_CHANGE) {
    UpdateDriveSpace(page);
  } else if (index == kDestinationPage && id == kBrowseButton) {
    BrowseForDestination(page);
  } else if (index == kStartMenuPage && id == kGroupCheck) {
    // The group box is stored at once because it also switches the group controls; the desktop and
    // quick launch boxes are read only when the page is left.
    g_package.create_shortcuts[kGroupShortcuts] = IsChecked(page, kGroupCheck);
    EnableGroupControls(page, g_package.create_shortcuts[kGroupShortcuts]);
  } else if (index == kStartMenuPage && id == kGroupList && notification == LBN_SELCHANGE) {
    CopyChosenGroup(page);
  } else {
    return false;
  }
  return true;
}

static void StoreWindowText(HWND window, const char* variable, bool strip_separator) {
  char text[kEditTextSize];
  // WM_GETTEXT returns the number of characters copied, so an empty text keeps the variable's
  // earlier value.
  if (!SendMessageA(window, WM_GETTEXT, sizeof(text), (LPARAM)text)) return;
  if (strip_separator) StripTrailingSeparator(text);
  SetVariable(variable, text);
}

void StorePageChoices(HWND page, int index) {
  // Waits for the install worker to end before anything else, so later pages see its results.
  if (index == kInstallingPage) WaitForWorker();
  // Read from the window stored at setup.
  if (index == kDestinationPage) StoreWindowText((HWND)g_wizard.destination_edit, kInstallPathVariable, true);
  if (index == kStartMenuPage) {
    StoreWindowText((HWND)g_wizard.group_text, kGroupVariable, false);
    g_package.create_shortcuts[kDesktopShortcuts] = IsChecked(page, kDesktopCheck);
    g_package.create_shortcuts[kQuickLaunchShortcuts] = IsChecked(page, kQuickLaunchCheck);
  }
  if (index == kFinishPage) {
    // A hidden box still answers BM_GETCHECK, so each flag follows its box whether or not it was
    // shown; the restart box is checked at setup only when a reboot is required.
    g_install.restart_now = IsChecked(page, kRestartCheck);
    g_package.launch_after_install[1] = IsChecked(page, kReadmeCheck);
    g_package.launch_after_install[0] = IsChecked(page, kLaunchCheck);
  }
}
