// Fuzzes the install-log reader: the input is a whole log file. Its four header lines are cut from the
// front and its action lines taken from the back, as the uninstaller does, and every line passes the
// check that decides whether it may be acted on. A line the check accepts must name what an
// installation can have made. The same input, taken as the log of an earlier installation, is merged
// into a new installation's log: the new lines all stay, each line comes once, and nothing is taken
// over that the check refuses.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/columns.h"
#include "base/package_numbers.h"
#include "base/package_rules.h"
#include "host_ports.h"
#include "base/chars.h"
#include "log/install_log.h"
#include "log/log_guard.h"
#include "log/log_lines.h"
#include "package/package_state.h"

[[noreturn]] static void Reject(char letter) {
  fprintf(stderr, "accepted: %c,%s,%s\n", letter, GetColumn(0), GetColumn(1));
  abort();
}

static void CheckAcceptedLine(char letter) {
  const char* first = GetColumn(0);
  switch (letter) {
    case kLogFolder:
    case kLogFile:
    case kLogSharedFile:
    case kLogShortcut:
      if (!IsPlainPath(first, false) || IsStandardFolder(first) || strstr(first, "\\..\\")) Reject(letter);
      break;
    case kLogRegistryValue:
    case kLogRegistryKey: {
      const char* key = GetColumn(1);
      if (!*key || key[0] == '\\' || key[strlen(key) - 1] == '\\' || strstr(key, "\\\\")) Reject(letter);
      break;
    }
    case kLogUninstallProgram:  // what they run is the package's choice
    case kLogUninstallDllCall:
      break;
    default:
      Reject(letter);
  }
}

static const char* const kNewLines[] = {"a,C:\\Tool", "b,C:\\Tool\\tool.exe", "e,1,Software\\Tool",
                                        "c,1,Software\\Tool,v", "e,2,Software\\Tool\\Run,1"};

static void CheckMerge(const uint8_t* data, size_t size) {
  ClearInstallLog();
  RecordLogHeader();
  for (const char* line : kNewLines) RecordLogLine(line[0], line + 2, false);
  std::vector<char> before;
  for (int i = 0; i < g_log.install_log.Count(); ++i) {
    const char* line = g_log.install_log.Get(i);
    before.insert(before.end(), line, line + strlen(line));
  }
  std::vector<char> text(data, data + size);
  text.push_back(0);
  if (!MergeEarlierLog(text.data())) {
    std::vector<char> after;
    for (int i = 0; i < g_log.install_log.Count(); ++i) {
      const char* line = g_log.install_log.Get(i);
      after.insert(after.end(), line, line + strlen(line));
    }
    if (after != before) abort();  // a refused log changes nothing
    return;
  }
  const StringList& merged = g_log.install_log;
  for (const char* line : kNewLines) {
    std::string with_feed = std::string(line) + "\n";
    if (merged.FindNoCase(with_feed.c_str()) < 0) abort();
  }
  for (int i = 4; i < merged.Count(); ++i) {
    const char* line = merged.Get(i);
    if (merged.FindNoCase(line) != i) abort();
    std::string body(line, strlen(line) - 1);
    if (strchr(body.c_str(), '\n') || !body[0] || !body[1]) abort();
    SplitColumns(body.c_str() + 2, false);
    if (!MayUndoLogLine(body[0])) abort();
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool prepared = false;
  if (!prepared) {
    ResetProgramState();
    if (!CreateColumnList()) abort();
    g_package.folder_macro_paths.Create(5);
    g_package.folder_macro_paths.Append("C:\\Program Files");
    g_package.folder_macro_paths.Append("C:\\WINDOWS");
    g_package.full_product_name = (char*)"Demo 2.0";
    g_package.short_product_name = (char*)"Demo";  // the seeds are logs of Demo
    prepared = true;
  }
  CheckMerge(data, size);
  std::vector<char> text(data, data + size);
  text.push_back(0);
  char* cursor = text.data();
  for (int line = 0; line < 4 && cursor; ++line) CutLogLine(&cursor);
  if (!cursor) return 0;
  size_t line_feeds = 0;
  for (const char* c = cursor; *c; ++c) line_feeds += *c == '\n';
  size_t taken = 0;
  char* end = nullptr;
  for (char* line = TakeLastLogLine(cursor, &end); line; line = TakeLastLogLine(cursor, &end)) {
    ++taken;
    if (strchr(line, '\n')) abort();
    if (!line[0] || !line[1]) continue;
    SplitColumns(line + 2, false);
    if (MayUndoLogLine(line[0])) CheckAcceptedLine(line[0]);
  }
  if (taken != line_feeds) abort();  // every line, and nothing after the last line feed
  return 0;
}
