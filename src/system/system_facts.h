// What start-up measured of the machine, and the system libraries and functions it loaded at run time.
#pragma once

#include <stdint.h>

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

struct SystemFacts {
  void* rich_edit_library;
  void* common_controls_library;
  SecurityFunctions security;
  ShellFolderFunctions shell;
  void* thread_token;  // the main thread's own token, for the access checks

  int32_t os_level;         // Windows version code
  int32_t browser_level;    // browser group code
  int32_t directx_version;  // major << 8 | minor
  int32_t access_level;
  int32_t is_administrator;
  int32_t nt_platform;      // the NT family, where administrator rights can be demanded
};

extern SystemFacts g_system;
