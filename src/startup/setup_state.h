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
  void* common_controls_library;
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

  // Pages 0-11 are the install wizard's (10 installing, 11 finish), page 12 the uninstaller's.
  struct PageRecord {
    uint8_t enabled;
    int32_t template_id;
    StringList programs;   // run when the page is left; entries have their stage column removed
    StringList dll_calls;
  };
  PageRecord pages[13];
  // Tables 0-12 hold the pages' texts (0 the caption, 1-19 control texts), then come the messages
  // (96), error prompts (112) and button captions (128); each table has one list per language.
  static const int kStringTableCount = 16;
  StringList string_tables[kStringTableCount][kPrimaryLanguageCount];
  StringList variable_names;   // "%Name%", percent signs included; parallel to variable_values
  StringList variable_values;
  StringList folder_macro_paths;  // resolved once at start-up, parallel to the macro table
  StringList before_install_programs;
  StringList before_install_dll_calls;
  StringList uninstall_programs;  // written to the install log for the uninstaller
  StringList uninstall_dll_calls;
  StringList shortcuts;           // stored unexpanded: the shortcut kinds are read from the macros
  StringList registry_values;
  StringList ini_entries;
  StringList associations;
  StringList background_texts;
  PointerArray* background_bitmaps;  // BackgroundBitmap items
  PointerArray* components;          // Component items
  char* licence_text;
  char* readme_text;
  char* after_install_programs[2];   // program 1 and 2, opened after a successful installation
  uint8_t launch_after_install[2];   // the finish page may clear them
  int32_t dialog_set;                // 0 standard templates, 20 the compact set
  uint8_t background_window;         // the wizard runs over the full-screen gradient window
  uint32_t gradient_start;           // COLORREF
  uint32_t gradient_end;
  // The initialisers below are the values when the package has no record to set them.
  uint32_t palette_extra_colour = 0x00C88C00;
  char body_font_face[32] = "MS Sans Serif";
  char title_font_face[32] = "MS Sans Serif";
  uint32_t body_font_colour;  // COLORREF
  uint32_t title_font_colour;
  uint32_t page_body_colour = 0x01000000;  // colour words
  uint32_t frame_colour;
  uint32_t header_colour;
  uint8_t look_flags = 2;  // 1: welcome page body in the header colour; 2: background window title bar
  uint8_t install_flags;  // InstallFlag bits
  uint8_t extra_flags;    // ExtraFlag bits
  // By ShortcutKind: the package has such shortcuts, and they are to be created (the shortcuts page
  // may clear that).
  uint8_t has_shortcuts[3];
  uint8_t create_shortcuts[3];

  // --- measured by system detection at start-up ---
  int32_t os_level;         // Windows version code
  int32_t browser_level;    // browser group code
  int32_t directx_version;  // major << 8 | minor
  int32_t access_level;
  int32_t is_administrator;
  int32_t nt_platform;      // the NT family, where administrator rights can be demanded
  // The release that the last failed requirements check demanded, as the user is told it.
  char missing_release[48];

  PackageHeader package_header;
  uint8_t* settings_buffer;      // the inflated record stream, kept for the whole run
  uint32_t settings_size;        // bytes the inflater produced
  const uint8_t* record_cursor;  // the record being filed
  int settings_record_count;

  // --- install engine ---
  StringList install_log;              // every install-log line with its line feed, first-logged order
  PointerArray* install_log_keys;      // parallel to install_log: a letter-case-blind hash of each line
  void* rollback_log;                  // open while installing; null when it could not be created
  char* rollback_log_path;
  // --- end install engine ---

  // --- install worker ---
  void* worker_thread;
  uint32_t worker_thread_id;
  // Files that were in use: parallel lists of the temporary file written in their place, the file it
  // replaces at the next restart, and "1" when that file is a shared one.
  StringList reboot_temp_files;
  StringList reboot_targets;
  StringList reboot_shared;
  uint8_t files_in_use;     // the restart is needed because installed files were in use
  uint8_t reboot_required;  // the package always needs a restart, or files wait for one
  uint8_t reboot_option;    // the finish page offers the restart
  uint8_t restart_now;      // restart at the end; starts equal to reboot_required
  // --- end install worker ---

  // --- uninstall ---
  char* log_text;  // the install log being undone, whole, with a zero byte after it; cut in place
  char* log_body;  // in log_text: the action lines after the four header lines
  StringList pending_deletions;  // files the uninstall could not delete: they go at the next restart
  StringList leftover_folders;   // folders that still held other files
  // --- end uninstall ---
};

extern SetupState g_setup;

// Puts the fields that do not start at zero to their defaults.
void ResetSetupState();
