// The one process-wide record of run-time state. Handles are kept as void* so that the pure parts of
// the program (which also build for the host) can include this header without the Windows headers.
#pragma once

#include <stdint.h>

#include "package/pointer_array.h"
#include "package/string_list.h"

const int kArgumentSlots = 10;
const int kPrimaryLanguageCount = 98;  // primary language ids 0..97

struct PackageHeader {
  uint32_t header_size;      // always 12; also where the first file group starts, relative to P
  uint32_t settings_offset;  // S, relative to P; the file table ends here
  uint32_t total_size;       // sum of the uncompressed file sizes
};

// Functions looked up at run time from advapi32 (absent on Windows 95).
struct SecurityFunctions {
  void* library;
  void* map_generic_mask;
  void* access_check;
  void* get_named_security_info;
};

// Functions looked up at run time from shell32.
struct ShellFolderFunctions {
  void* library;
  void* get_special_folder_location;  // required
  void* get_path_from_id_list;        // required
  void* get_id_list_size;             // required, ordinal 152
  void* free_id_list;                 // required, ordinal 155
  void* get_folder_location;          // optional
  void* get_special_folder_path;      // optional
};

struct SetupState {
  void* heap;
  void* module;
  void* own_file;  // invalid handle value when not open
  void* rich_edit_library;
  SecurityFunctions security;
  ShellFolderFunctions shell;

  char* module_path;
  char* module_base_name;
  char* module_folder;
  char* temp_folder;

  char* command_line;  // upper-case copy, cut into tokens in place
  char* args[kArgumentSlots];
  int arg_count;

  int silent;
  int uninstall_mode;  // the run found an install log beside it (or named on its command line)
  uint16_t current_language;
  uint8_t no_errors;
  int32_t integrity_check;
  int32_t last_page;

  void* uninstall_done_event;
  void* install_done_event;
  void* continue_event;
  void* thread_token;

  PointerArray* language_list;
  StringList language_names;  // English language name by primary language id

  // --- filled by the settings loader, string tables and variables ---
  char* setup_caption;        // "%s Setup" with the full product name; caption of every install message
  char* full_product_name;
  char* short_product_name;
  char* requirement_os;       // minimum Windows keyword ("" or null: none)
  char* requirement_directx;
  char* requirement_browser;
  char* requirement_access;
  uint8_t requirement_admin;  // non-zero: administrator rights on NT-family systems

  // --- measured by system detection at start-up ---
  int32_t os_level;       // Windows version code
  int32_t browser_level;
  int32_t directx_version;
  int32_t access_level;
  int32_t is_administrator;

  PackageHeader package_header;
  uint8_t* settings_buffer;      // the inflated record stream, kept for the whole run
  uint32_t settings_size;        // bytes the inflater produced
  const uint8_t* record_cursor;  // the record being filed
  int settings_record_count;
};

extern SetupState g_setup;

// Puts the fields that do not start at zero to their defaults.
void ResetSetupState();
