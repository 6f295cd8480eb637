#pragma once

// Cuts text into tokens in place: blanks separate them, a token that starts with a double quote runs to
// the next double quote. Stores at most `slots` tokens and returns how many it stored; further tokens
// are ignored.
int SplitArguments(char* text, char** args, int slots);

// The start-up step kCommandLineStep: an upper-case copy of the process command line, cut into the argument
// table, and the slash switches read from it (g_process: silent_switch, unattended, install_path_switch,
// run_log_path, usage_switch, bad_switch). "/D=" is the last switch: the rest of the command line, blanks
// included, in the letter case it was typed, is the install folder.
void ParseCommandLine(const char* command_line);

// Whether the run was asked to install silently: a first argument that begins with S in any case
// ("s", "silent"), or one of the silent switches.
bool IsSilentRequest();
