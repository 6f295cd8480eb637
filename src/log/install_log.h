// The install log: one text line per change, so that the change can be undone. The same lines go to
// the rollback log (replayed when the installation fails) and, at the end, to the final install log
// that the uninstaller reads. Fields are cut at every comma by the reader.
#pragma once

#include <stdint.h>

#include "base/package_numbers.h"
#include "base/pointer_array.h"
#include "base/string_list.h"

struct InstallLogState {
  StringList install_log;          // every install-log line with its line feed, first-logged order
  PointerArray* install_log_keys = {};  // parallel to install_log: a letter-case-blind hash of each line
  void* rollback_log = {};              // open while installing; null when it could not be created
  char* rollback_log_path = {};
};

extern InstallLogState g_log;

const int kLookLineSize = 160;

// Adds the action line "kind,text\n" (kind one of kLogFolder .. kLogShortcut; text the line's fields) to
// the in-memory log unless an equal line (letter case ignored) is there already, or, with
// exclude_standard_folder, text is one of the system's standard folders. Text that is no log text (a
// line break in it would start a line of its own) is never recorded. Returns the stored line when it
// was added, else null.
const char* RecordLogLine(char kind, const char* text, bool exclude_standard_folder);

// Adds the four header lines to the in-memory log: banner, full and short product name, look line.
void RecordLogHeader();

// The look line (without its line feed): the dialog set, colours and fonts the uninstaller shows.
void FormatLookLine(char* line);

// New string: the install folder joined with the uninstaller's file name, its extension replaced by
// ".log" (or ".log" added when it has none).
char* MakeFinalLogPath(const char* install_path, const char* uninstaller_name);

// An installation over an earlier one of the same product: text is the whole install log found where the
// new one goes (changed in place). The in-memory log becomes its own header, then the earlier log's
// action lines that it does not repeat and that the uninstaller would act on, then its own action lines,
// each line once; a folder or key line that both hold stays in the earlier place, so that it is undone
// after what the new lines put into it. False, with the in-memory log unchanged, when text is no install
// log (read as the uninstaller reads one) or another product's.
bool MergeEarlierLog(char* text);

// Empties the in-memory log.
void ClearInstallLog();

// --- Win32 side (install_log_win32.cpp) ---

// RecordLogLine, then, when the line is new and write is set, writes it to the rollback log at once.
void LogLine(void* rollback_log, char kind, const char* text, bool write,
             bool exclude_standard_folder);

// New string: a fresh temporary file (created empty) in the temporary folder, prefix "TLV". Null when
// the system refuses.
char* MakeTempFilePath();

// Creates the rollback log and writes the header to it and to the in-memory log. The header is
// recorded even when the file cannot be created; a rollback then has nothing to undo.
bool CreateRollbackLog();
void CloseRollbackLog();

// Merges the install log at path into the in-memory log (MergeEarlierLog) when it is one of this
// product's; anything else there is left to be replaced.
void MergeEarlierInstallLog(const char* path);

// Replaces any file at path with every line of the in-memory log. False when the new log could not take
// its place; the file at path then stays as it was unless only the last rename failed.
bool WriteFinalInstallLog(const char* path);

// Closes the rollback log and frees the in-memory log and the rollback log path.
void ReleaseInstallLog();
