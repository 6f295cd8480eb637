// Everything the package's settings say: texts, lists, pages, look and flags. The settings loader,
// the string tables and the variables fill it on the main thread before any worker starts; from then on
// it is read-only, except for the user's choices that the wizard writes back between pages.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"
#include "base/pointer_array.h"
#include "base/string_list.h"

struct PackageHeader {
  uint32_t header_size = {};      // always 12; also where the first file group starts, relative to P
  uint32_t settings_offset = {};  // S, relative to P; the file table ends here
  uint32_t total_size = {};       // sum of the uncompressed file sizes
};

// Pages kLanguagePage to kFinishPage are the install wizard's, kUninstallPage the uninstaller's.
struct PageRecord {
  uint8_t enabled = {};
  int32_t template_id = {};
  StringList programs;   // run when the page is left; entries have their stage column removed
  StringList dll_calls;
};

// The page tables hold the pages' texts (0 the caption, 1-19 control texts), then come the messages,
// error prompts and button captions; each table has one list per language.
const int kStringTableCount = 16;

struct PackageState {
  PackageHeader package_header = {};
  uint8_t* settings_buffer = {};      // the inflated record stream, kept for the whole run
  uint32_t settings_size = {};        // bytes the inflater produced
  const uint8_t* record_cursor = {};  // the record being filed
  int settings_record_count = {};
  int32_t integrity_check = {};

  uint16_t current_language = {};
  PointerArray* language_list = {};
  StringList language_names;  // English language name by primary language id

  char* setup_caption = {};        // "%s Setup" with the full product name; caption of every install message
  char* full_product_name = {};
  char* short_product_name = {};
  char* requirement_os = {};  // minimum Windows keyword ("" or null: none)
  char* requirement_directx = {};
  char* requirement_browser = {};
  char* requirement_access = {};
  uint8_t requirement_admin = {};  // non-zero: administrator rights on NT-family systems

  PageRecord pages[kPageCount] = {};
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
  PointerArray* background_bitmaps = {};  // BackgroundBitmap items
  PointerArray* components = {};          // Component items
  char* licence_text = {};
  char* readme_text = {};
  char* after_install_programs[2] = {};   // program 1 and 2, opened after a successful installation
  uint8_t launch_after_install[2] = {};   // the finish page may clear them
  int32_t dialog_set = {};                // 0 standard templates, 20 the compact set
  uint8_t background_window = {};         // the wizard runs over the full-screen gradient window
  uint32_t gradient_start = {};           // COLORREF
  uint32_t gradient_end = {};
  // SetPackageDefaults gives the fields below the values they have when no record sets them.
  uint32_t palette_extra_colour = {};
  char body_font_face[32] = {};
  char title_font_face[32] = {};
  uint32_t body_font_colour = {};  // COLORREF
  uint32_t title_font_colour = {};
  uint32_t page_body_colour = {};  // colour words
  uint32_t frame_colour = {};
  uint32_t header_colour = {};
  uint8_t look_flags = {};  // 1: welcome page body in the header colour; 2: background window title bar
  uint8_t install_flags = {};  // InstallFlag bits
  uint8_t extra_flags = {};    // ExtraFlag bits
  // By ShortcutKind: the package has such shortcuts, and they are to be created (the shortcuts page
  // may clear that).
  uint8_t has_shortcuts[3] = {};
  uint8_t create_shortcuts[3] = {};
};

extern PackageState g_package;

// The values of a package without settings records: a zero-filled state has them after this call. (They
// are set by code rather than by initialisers, so that the large state stays zero-filled data that takes
// no room in the program file.)
void SetPackageDefaults();
