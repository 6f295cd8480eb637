# Source lists of the stub. Pure sources touch no Win32 and also build for the host (tests, fuzzer).
set(TLV_PURE_SOURCES
  startup/setup_state.cpp
  startup/command_line.cpp
  package/pointer_array.cpp
  package/string_list.cpp
  package/text.cpp
  package/path.cpp
  package/columns.cpp
  package/root_names.cpp
  package/package_reader.cpp
  package/package_checksum.cpp
  package/inflate_buffer.cpp
  package/settings_loader.cpp
  install/message_forms.cpp
  package/folder_macros.cpp
  package/settings_records.cpp
  package/product_record.cpp
  package/column_records.cpp
  package/background_records.cpp
  package/components.cpp
  package/string_tables.cpp
  package/languages.cpp
  package/variables.cpp
  package/settings_release.cpp
  uninstall/log_path.cpp
  system/version_codes.cpp
  startup/requirements_gate.cpp
)
list(TRANSFORM TLV_PURE_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

set(TLV_WIN32_SOURCES
  startup/init_steps.cpp
  startup/release.cpp
  startup/run_setup.cpp
  startup/memory_win32.cpp
  package/chars_win32.cpp
  package/path_win32.cpp
  package/file_io_win32.cpp
  package/folder_macros_win32.cpp
  package/user_language_win32.cpp
  ui/bitmaps.cpp
  ui/fonts.cpp
  install/message_box.cpp
  install/registry_value.cpp
  uninstall/install_log_check.cpp
  ui/progress_bar.cpp
  system/library_loader.cpp
  system/windows_version.cpp
  system/system_measure.cpp
  system/shell_folders.cpp
  system/privileges.cpp
  system/file_version.cpp
  system/component_versions.cpp
  system/directx_version.cpp
)
list(TRANSFORM TLV_WIN32_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)

# Only in the stub itself: the entry point and the stand-in for the C runtime.
set(TLV_ENTRY_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/startup/entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup/runtime.cpp
)
