// What the process knows of itself: its heap, its own file, where it runs from, its command line.
// Handles are kept as void* so that the pure parts of the program (which also build for the host) can
// include this header without the Windows headers.
#pragma once

#include <stdint.h>

const int kArgumentSlots = 10;

struct ProcessState {
  void* heap;
  void* module;
  void* own_file;  // null when not open

  char* module_path;
  char* module_base_name;
  char* module_folder;
  char* temp_folder;

  char* command_line;  // upper-case copy, cut into tokens in place
  char* args[kArgumentSlots];
  int arg_count;

  int silent;
  // The switches a deployment tool passes (ParseCommandLine): "/S", "/SILENT", "/VERYSILENT" ask for a run
  // without the wizard; "/S" and "/VERYSILENT" also for no question at all (every box takes the answer
  // that loses nothing); "/D=" gives the install folder, as typed; "/LOG=" a file for the run's account.
  int silent_switch;
  int unattended;
  char* install_path_switch;
  char* run_log_path;  // "/LOG=", as typed
  void* run_log;       // that file, open for appending once the command line is read; null without one
  int usage_switch;  // "/?"
  int bad_switch;    // a switch it does not know, a /D= folder that is not a full path, a /LOG= file it cannot write
  uint32_t exit_code;  // a SetupExitCode (base/exit_codes.h); zero-filled: success
};

extern ProcessState g_process;
