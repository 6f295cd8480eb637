/*
 * Catalogues every text the setup program shows, sorted into numbered tables for pages, messages,
 * errors and buttons. Each slot ties a table number and an index within it to the name a project
 * uses, together with descriptions of the values the text takes. TextTables and TextSlots build
 * their vectors once, on first call. The Find functions scan those vectors in order and return the
 * first match or nullptr, so names and numbers can be looked up in either direction.
 */
#include "text_catalogue.h"

namespace tlvbuild {

namespace {

// Shared descriptions for slot value lists, so the same kind of value reads alike in every text.
const char kFile[] = "the file";
const char kFolder[] = "the folder";
const char kErrorText[] = "the system's error text";
const char kParent[] = "the parent folder";

// Each entry holds the table, the index, the name and a value list, which is empty for every page
// text. Names such as caption and title repeat across pages and stay distinct because every lookup
// matches the table as well.
std::vector<TextSlot> MakePageSlots() {
  return {
      {kLanguagePage, 0, "caption", {}},  {kLanguagePage, 1, "title", {}},
      {kLanguagePage, 2, "text", {}},     {kLanguagePage, 3, "label", {}},

      {kWelcomePage, 0, "caption", {}},        {kWelcomePage, 1, "title", {}},
      {kWelcomePage, 2, "text", {}},           {kWelcomePage, 3, "text_2", {}},
      {kWelcomePage, 4, "text_3", {}},         {kWelcomePage, 5, "text_4", {}},
      {kWelcomePage, 6, "click_next", {}},     {kWelcomePage, kWelcomeCompactTitle, "compact_title", {}},

      {kLicencePage, 0, "caption", {}},   {kLicencePage, 1, "title", {}},
      {kLicencePage, 2, "text", {}},      {kLicencePage, 3, "question", {}},

      {kReadmePage, 0, "caption", {}},  {kReadmePage, 1, "title", {}},
      {kReadmePage, 2, "text", {}},

      {kDestinationPage, 0, "caption", {}},          {kDestinationPage, 1, "title", {}},
      {kDestinationPage, 2, "text", {}},             {kDestinationPage, 3, "folder_box", {}},
      {kDestinationPage, kDestinationBrowseTitle, "browse_title", {}},     {kDestinationPage, 5, "required_space", {}},
      {kDestinationPage, kDestinationAvailableSpace, "available_space", {}},

      {kStartMenuPage, 0, "caption", {}},        {kStartMenuPage, 1, "title", {}},
      {kStartMenuPage, 2, "text", {}},           {kStartMenuPage, 3, "program_group", {}},
      {kStartMenuPage, 4, "desktop", {}},        {kStartMenuPage, 5, "quick_launch", {}},

      {kReadyPage, 0, "caption", {}},  {kReadyPage, 1, "title", {}},
      {kReadyPage, 2, "text", {}},     {kReadyPage, 3, "text_2", {}},

      {kInstallingPage, 0, "caption", {}},  {kInstallingPage, 1, "title", {}},
      {kInstallingPage, 2, "text", {}},     {kInstallingPage, 3, "text_2", {}},
      {kInstallingPage, 4, "copying_files", {}},
      {kInstallingPage, kPhaseCreatingShortcuts, "creating_shortcuts", {}},
      {kInstallingPage, kPhaseCreatingRegistryEntries, "creating_registry_entries", {}},
      {kInstallingPage, kPhaseModifyingIniFiles, "modifying_ini_files", {}},
      {kInstallingPage, kPhaseCreatingAssociations, "creating_associations", {}},
      {kInstallingPage, kPhaseFinishing, "finishing", {}},

      {kFinishPage, 0, "caption", {}},                {kFinishPage, 1, "title", {}},
      {kFinishPage, 2, "text", {}},                   {kFinishPage, 3, "click_finish", {}},
      {kFinishPage, 4, "launch", {}},                 {kFinishPage, 5, "open_readme", {}},
      {kFinishPage, 6, "restart_now", {}},            {kFinishPage, 7, "completed_with_errors", {}},
      {kFinishPage, 8, "restart_note", {}},           {kFinishPage, kFinishRestartForFiles, "restart_files_in_use", {}},
      {kFinishPage, kFinishRestartForProduct, "restart_required", {}},

      {kUninstallPage, 0, "caption", {}},  {kUninstallPage, 1, "title", {}},
      {kUninstallPage, 2, "text", {}},     {kUninstallPage, 3, "status", {}},
  };
}

// Message slots list value descriptions where the text takes values: file_in_use_retry takes one,
// the file, and version_missing takes the name of the required release.
std::vector<TextSlot> MakeMessageSlots() {
  return {
      {kMessageTable, kMessageCancelQuestion, "confirm_quit", {}},
      {kMessageTable, kMessageRestartQuestion, "restart_for_configuration", {}},
      {kMessageTable, kMessageInstallPathNotFull, "install_path_not_full", {}},
      {kMessageTable, 3, "extract_path_not_full", {}},
      {kMessageTable, 4, "confirm_cancel_extraction", {}},
      {kMessageTable, kMessageFilesInUseRestartQuestion, "restart_for_files_in_use", {}},
      {kMessageTable, kMessageFileInUseRetry, "file_in_use_retry", {kFile}},
      {kMessageTable, 7, "file_in_use", {kFile}},
      {kMessageTable, kMessageCancelInstallQuestion, "confirm_quit_installing", {}},
      {kMessageTable, kMessageCompletedWithErrors, "completed_with_errors", {}},
      {kMessageTable, kMessageRestartReminder, "restart_before_use", {"the short product name"}},
      {kMessageTable, kMessageAdministratorNeeded, "administrator_needed", {}},
      {kMessageTable, kMessageWindowsNtNeeded, "nt_needed", {}},
      {kMessageTable, kMessageReleaseMissing, "version_missing", {"the name of the required release"}},
  };
}

// Most error texts name the file or folder involved, and those for failures reported by the system
// add the system's error text; create_value_failed takes three values: value name, key and error
// text.
std::vector<TextSlot> MakeErrorSlots() {
  return {
      {kErrorTable, 0, "dialog_failed", {}},
      {kErrorTable, 1, "open_read_denied", {kFile}},
      {kErrorTable, kErrorNoRightToWriteFile, "open_write_denied", {kFile}},
      {kErrorTable, 3, "open_read_write_denied", {kFile}},
      {kErrorTable, 4, "open_read_failed", {kFile, kErrorText}},
      {kErrorTable, kErrorCannotOpenFileForWriting, "open_write_failed", {kFile, kErrorText}},
      {kErrorTable, 6, "open_read_write_failed", {kFile, kErrorText}},
      {kErrorTable, 7, "create_read_denied", {kFile}},
      {kErrorTable, kErrorNoRightToCreateFile, "create_write_denied", {kFile, kFolder}},
      {kErrorTable, 9, "create_read_write_denied", {kFile}},
      {kErrorTable, 10, "create_read_failed", {kFile, kErrorText}},
      {kErrorTable, kErrorCannotCreateFile, "create_write_failed", {kFile, kErrorText}},
      {kErrorTable, 12, "create_read_write_failed", {kFile, kErrorText}},
      {kErrorTable, kErrorCannotCreateTemporaryFile, "temporary_file_failed", {kFile, kErrorText}},
      {kErrorTable, kErrorDiskFull, "disk_full", {kFile}},
      {kErrorTable, kErrorCannotWriteFile, "write_failed", {kFile, kErrorText}},
      {kErrorTable, 16, "read_failed", {kFile}},
      {kErrorTable, 17, "move_failed", {kFile}},
      {kErrorTable, 18, "get_attributes_failed", {kFile}},
      {kErrorTable, 19, "set_attributes_failed", {kFile}},
      {kErrorTable, 20, "get_size_failed", {kFile}},
      {kErrorTable, kErrorCannotCreateFolder, "create_folder_failed", {kFolder, kErrorText}},
      {kErrorTable, 22, "mapping_failed", {kFile}},
      {kErrorTable, 23, "map_view_failed", {kFile}},
      {kErrorTable, kErrorCannotCreateKey, "create_key_failed", {"the registry key", kErrorText}},
      {kErrorTable, kErrorCannotCreateValue, "create_value_failed",
       {"the value name", "the registry key", kErrorText}},
      {kErrorTable, 26, "registry_denied", {}},
      {kErrorTable, kErrorCannotCreateShortcut, "shortcut_failed", {"the shortcut"}},
      {kErrorTable, 28, "registration_failed", {}},
      {kErrorTable, kErrorCannotRestart, "restart_failed", {}},
      {kErrorTable, kErrorCannotCreateAssociation, "association_failed", {"the file extension"}},
      {kErrorTable, kErrorDriveMissing, "drive_missing", {}},
      {kErrorTable, kErrorFolderDenied, "folder_denied", {}},
      {kErrorTable, kErrorSubfolderDenied, "subfolder_denied", {kFolder}},
      {kErrorTable, kErrorTargetDriveDenied, "drive_denied", {}},
      {kErrorTable, kErrorNoRightToCreateSubfolder, "create_folder_subfolder_denied", {kFolder, kParent}},
      {kErrorTable, kErrorParentFolderDenied, "create_folder_parent_denied", {kFolder, kParent}},
      {kErrorTable, kErrorDriveDenied, "create_folder_drive_denied", {kFolder}},
      {kErrorTable, kErrorNoRightToCreateFolderOnDrive, "create_folder_drive_no_rights", {kFolder}},
      {kErrorTable, kErrorNotEnoughSpace, "not_enough_space", {}},
  };
}

// Button texts take no values.
std::vector<TextSlot> MakeButtonSlots() {
  return {
      {kButtonTable, kButtonBack, "back", {}},
      {kButtonTable, kButtonNext, "next", {}},
      {kButtonTable, kButtonCancel, "cancel", {}},
      {kButtonTable, kButtonInstall, "install", {}},
      {kButtonTable, 4, "exit", {}},
      {kButtonTable, kButtonYes, "yes", {}},
      {kButtonTable, kButtonNo, "no", {}},
      {kButtonTable, kButtonBrowse, "browse", {}},
      {kButtonTable, kButtonFinish, "finish", {}},
      {kButtonTable, 9, "extract", {}},
      {kButtonTable, 10, "ok", {}},
  };
}

// Joins the groups in a fixed order (pages, messages, errors, buttons); the order decides only
// which slot a Find function returns first when two entries match.
std::vector<TextSlot> MakeAllSlots() {
  std::vector<TextSlot> slots = MakePageSlots();
  // Each group is copied into the initializer list and appended in turn.
  for (auto part : {MakeMessageSlots(), MakeErrorSlots(), MakeButtonSlots()}) {
    slots.insert(slots.end(), part.begin(), part.end());
  }
  return slots;
}

}  // namespace

// A function-local static is initialised once, on first call, and C++11 makes that initialisation
// thread-safe; the returned reference stays valid for the rest of the program.
const std::vector<TextTable>& TextTables() {
  // Maps the name a project uses for a table to its number; "shortcuts" maps to kStartMenuPage.
  static const std::vector<TextTable> tables = {
      {"language", kLanguagePage},   {"welcome", kWelcomePage},         {"licence", kLicencePage},
      {"readme", kReadmePage},       {"destination", kDestinationPage}, {"shortcuts", kStartMenuPage},
      {"ready", kReadyPage},         {"installing", kInstallingPage},   {"finish", kFinishPage},
      {"uninstall", kUninstallPage}, {"messages", kMessageTable},       {"errors", kErrorTable},
      {"buttons", kButtonTable}};
  return tables;
}

// Built the same way as TextTables: the full slot list is assembled on the first call and reused
// after that.
const std::vector<TextSlot>& TextSlots() {
  static const std::vector<TextSlot> slots = MakeAllSlots();
  return slots;
}

// A linear, exact and case-sensitive comparison; an unknown name, including an empty one, gives
// nullptr.
const TextTable* FindTextTable(std::string_view name) {
  for (const TextTable& table : TextTables()) {
    if (name == table.name) return &table;
  }
  return nullptr;
}

// Returns the first table with this number, or nullptr when no table has it.
const TextTable* FindTextTableByNumber(std::uint8_t number) {
  for (const TextTable& table : TextTables()) {
    if (table.number == number) return &table;
  }
  return nullptr;
}

// A name means something only within a table: "completed_with_errors" is both a finish-page text
// and a message, and the table argument tells them apart.
const TextSlot* FindTextSlot(std::uint8_t table, std::string_view name) {
  for (const TextSlot& slot : TextSlots()) {
    if (slot.table == table && name == slot.name) return &slot;
  }
  return nullptr;
}

// Reverse lookup from a table and index to its slot; gives nullptr when the index is not
// catalogued for that table.
const TextSlot* FindTextSlotByIndex(std::uint8_t table, std::uint8_t index) {
  for (const TextSlot& slot : TextSlots()) {
    if (slot.table == table && slot.index == index) return &slot;
  }
  return nullptr;
}

// True only for the messages and errors tables, the only tables in this catalogue whose slots have
// non-empty value lists.
bool IsMessageTable(std::uint8_t table) { return table == kMessageTable || table == kErrorTable; }

}  // namespace tlvbuild
