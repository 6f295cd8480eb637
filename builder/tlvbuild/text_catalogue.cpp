#include "text_catalogue.h"

namespace tlvbuild {

namespace {

const char kFile[] = "the file";
const char kFolder[] = "the folder";
const char kErrorText[] = "the system's error text";
const char kParent[] = "the parent folder";

std::vector<TextSlot> MakePageSlots() {
  return {
      {0, 0, "caption", {}},           {0, 1, "title", {}},
      {0, 2, "text", {}},              {0, 3, "label", {}},

      {1, 0, "caption", {}},           {1, 1, "title", {}},
      {1, 2, "text", {}},              {1, 3, "text_2", {}},
      {1, 4, "text_3", {}},            {1, 5, "text_4", {}},
      {1, 6, "click_next", {}},        {1, 7, "compact_title", {}},

      {2, 0, "caption", {}},           {2, 1, "title", {}},
      {2, 2, "text", {}},              {2, 3, "question", {}},

      {3, 0, "caption", {}},           {3, 1, "title", {}},
      {3, 2, "text", {}},

      {6, 0, "caption", {}},           {6, 1, "title", {}},
      {6, 2, "text", {}},              {6, 3, "folder_box", {}},
      {6, 4, "browse_title", {}},      {6, 5, "required_space", {}},
      {6, 6, "available_space", {}},

      {8, 0, "caption", {}},           {8, 1, "title", {}},
      {8, 2, "text", {}},              {8, 3, "program_group", {}},
      {8, 4, "desktop", {}},           {8, 5, "quick_launch", {}},

      {9, 0, "caption", {}},           {9, 1, "title", {}},
      {9, 2, "text", {}},              {9, 3, "text_2", {}},

      {10, 0, "caption", {}},          {10, 1, "title", {}},
      {10, 2, "text", {}},             {10, 3, "text_2", {}},
      {10, 4, "copying_files", {}},    {10, 5, "creating_shortcuts", {}},
      {10, 6, "creating_registry_entries", {}},
      {10, 7, "modifying_ini_files", {}},
      {10, 8, "creating_associations", {}},
      {10, 13, "finishing", {}},

      {11, 0, "caption", {}},          {11, 1, "title", {}},
      {11, 2, "text", {}},             {11, 3, "click_finish", {}},
      {11, 4, "launch", {}},           {11, 5, "open_readme", {}},
      {11, 6, "restart_now", {}},      {11, 7, "completed_with_errors", {}},
      {11, 8, "restart_note", {}},     {11, 9, "restart_files_in_use", {}},
      {11, 10, "restart_required", {}},

      {12, 0, "caption", {}},          {12, 1, "title", {}},
      {12, 2, "text", {}},             {12, 3, "status", {}},
  };
}

std::vector<TextSlot> MakeMessageSlots() {
  return {
      {96, 0, "confirm_quit", {}},
      {96, 1, "restart_for_configuration", {}},
      {96, 2, "install_path_not_full", {}},
      {96, 3, "extract_path_not_full", {}},
      {96, 4, "confirm_cancel_extraction", {}},
      {96, 5, "restart_for_files_in_use", {}},
      {96, 6, "file_in_use_retry", {kFile}},
      {96, 7, "file_in_use", {kFile}},
      {96, 8, "confirm_quit_installing", {}},
      {96, 9, "completed_with_errors", {}},
      {96, 10, "restart_before_use", {"the short product name"}},
      {96, 11, "administrator_needed", {}},
      {96, 12, "nt_needed", {}},
      {96, 13, "version_missing", {"the name of the required release"}},
  };
}

std::vector<TextSlot> MakeErrorSlots() {
  return {
      {112, 0, "dialog_failed", {}},
      {112, 1, "open_read_denied", {kFile}},
      {112, 2, "open_write_denied", {kFile}},
      {112, 3, "open_read_write_denied", {kFile}},
      {112, 4, "open_read_failed", {kFile, kErrorText}},
      {112, 5, "open_write_failed", {kFile, kErrorText}},
      {112, 6, "open_read_write_failed", {kFile, kErrorText}},
      {112, 7, "create_read_denied", {kFile}},
      {112, 8, "create_write_denied", {kFile, kFolder}},
      {112, 9, "create_read_write_denied", {kFile}},
      {112, 10, "create_read_failed", {kFile, kErrorText}},
      {112, 11, "create_write_failed", {kFile, kErrorText}},
      {112, 12, "create_read_write_failed", {kFile, kErrorText}},
      {112, 13, "temporary_file_failed", {kFile, kErrorText}},
      {112, 14, "disk_full", {kFile}},
      {112, 15, "write_failed", {kFile, kErrorText}},
      {112, 16, "read_failed", {kFile}},
      {112, 17, "move_failed", {kFile}},
      {112, 18, "get_attributes_failed", {kFile}},
      {112, 19, "set_attributes_failed", {kFile}},
      {112, 20, "get_size_failed", {kFile}},
      {112, 21, "create_folder_failed", {kFolder, kErrorText}},
      {112, 22, "mapping_failed", {kFile}},
      {112, 23, "map_view_failed", {kFile}},
      {112, 24, "create_key_failed", {"the registry key", kErrorText}},
      {112, 25, "create_value_failed", {"the value name", "the registry key", kErrorText}},
      {112, 26, "registry_denied", {}},
      {112, 27, "shortcut_failed", {"the shortcut"}},
      {112, 28, "registration_failed", {}},
      {112, 29, "restart_failed", {}},
      {112, 30, "association_failed", {"the file extension"}},
      {112, 31, "drive_missing", {}},
      {112, 32, "folder_denied", {}},
      {112, 33, "subfolder_denied", {kFolder}},
      {112, 34, "drive_denied", {}},
      {112, 35, "create_folder_subfolder_denied", {kFolder, kParent}},
      {112, 36, "create_folder_parent_denied", {kFolder, kParent}},
      {112, 37, "create_folder_drive_denied", {kFolder}},
      {112, 38, "create_folder_drive_no_rights", {kFolder}},
      {112, 39, "not_enough_space", {}},
  };
}

std::vector<TextSlot> MakeButtonSlots() {
  return {
      {128, 0, "back", {}},   {128, 1, "next", {}},    {128, 2, "cancel", {}},
      {128, 3, "install", {}}, {128, 4, "exit", {}},   {128, 5, "yes", {}},
      {128, 6, "no", {}},     {128, 7, "browse", {}},  {128, 8, "finish", {}},
      {128, 9, "extract", {}}, {128, 10, "ok", {}},
  };
}

std::vector<TextSlot> MakeAllSlots() {
  std::vector<TextSlot> slots = MakePageSlots();
  for (auto part : {MakeMessageSlots(), MakeErrorSlots(), MakeButtonSlots()}) {
    slots.insert(slots.end(), part.begin(), part.end());
  }
  return slots;
}

}  // namespace

const std::vector<TextTable>& TextTables() {
  static const std::vector<TextTable> tables = {
      {"language", 0},  {"welcome", 1},    {"licence", 2},   {"readme", 3},
      {"destination", 6}, {"shortcuts", 8}, {"ready", 9},    {"installing", 10},
      {"finish", 11},   {"uninstall", 12}, {"messages", 96}, {"errors", 112},
      {"buttons", 128}};
  return tables;
}

const std::vector<TextSlot>& TextSlots() {
  static const std::vector<TextSlot> slots = MakeAllSlots();
  return slots;
}

const TextTable* FindTextTable(std::string_view name) {
  for (const TextTable& table : TextTables()) {
    if (name == table.name) return &table;
  }
  return nullptr;
}

const TextTable* FindTextTableByNumber(std::uint8_t number) {
  for (const TextTable& table : TextTables()) {
    if (table.number == number) return &table;
  }
  return nullptr;
}

const TextSlot* FindTextSlot(std::uint8_t table, std::string_view name) {
  for (const TextSlot& slot : TextSlots()) {
    if (slot.table == table && name == slot.name) return &slot;
  }
  return nullptr;
}

const TextSlot* FindTextSlotByIndex(std::uint8_t table, std::uint8_t index) {
  for (const TextSlot& slot : TextSlots()) {
    if (slot.table == table && slot.index == index) return &slot;
  }
  return nullptr;
}

bool IsMessageTable(std::uint8_t table) { return table == kMessageTable || table == kErrorTable; }

}  // namespace tlvbuild
