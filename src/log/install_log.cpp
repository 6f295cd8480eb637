#include "log/install_log.h"

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/path.h"
#include "base/text.h"
#include "log/log_guard.h"
#include "log/log_lines.h"
#include "log/log_path.h"
#include "package/package_state.h"

InstallLogState g_log;

// Lines that the system's comparison finds equal are equal letter for letter after upper-casing, so
// equal lines have equal keys, and the costly comparison runs only where the keys match: a log of
// thousands of files stays quick to search.
static uint32_t MakeLineKey(const char* line) {
  uint32_t key = 2166136261u;
  for (; *line; ++line) key = (key ^ (uint8_t)UpperChar(*line)) * 16777619u;
  return key;
}

static uint32_t KeyAt(const PointerArray* keys, int index) { return (uint32_t)(uintptr_t)GetPointer(keys, index); }

static bool HoldsLine(const InstallLogState& log, const char* line, uint32_t key) {
  for (int i = 0; i < log.install_log.Count(); ++i) {
    if (KeyAt(log.install_log_keys, i) == key && TextEqualsNoCase(log.install_log.Get(i), line)) return true;
  }
  return false;
}

static bool IsLogged(const char* line, uint32_t key) { return HoldsLine(g_log, line, key); }

static const char* AppendLogLine(const char* line, uint32_t key) {
  if (!g_log.install_log.Create(32)) return nullptr;
  if (!g_log.install_log_keys) g_log.install_log_keys = CreatePointerArray(32);
  int index = g_log.install_log.Append(line);
  if (index < 0) return nullptr;
  if (!SetPointer(g_log.install_log_keys, index, (void*)(uintptr_t)key)) {
    g_log.install_log.Delete(index);
    return nullptr;
  }
  return g_log.install_log.Get(index);
}

// Adds "first[second]\n" unless an equal line is there already (or in `placed`, when given), or second
// would make more lines (first is this program's own text).
static const char* RecordNewLine(const char* first, const char* second, const InstallLogState* placed = nullptr) {
  if (!IsLogText(second)) return nullptr;
  char* line = ConcatenateTexts(first, second, "\n");
  if (!line) return nullptr;
  uint32_t key = MakeLineKey(line);
  bool known = IsLogged(line, key) || (placed && HoldsLine(*placed, line, key));
  const char* added = known ? nullptr : AppendLogLine(line, key);
  FreeMemory(line);
  return added;
}

const char* RecordLogLine(char kind, const char* text, bool exclude_standard_folder) {
  if (exclude_standard_folder && text && IsStandardFolder(text)) return nullptr;
  const char prefix[] = {kind, ',', 0};
  return RecordNewLine(prefix, text);
}

void ClearInstallLog() {
  g_log.install_log.Destroy();
  DestroyPointerArray(g_log.install_log_keys);
  g_log.install_log_keys = nullptr;
}

// The product names are logged as they are, even when a name repeats an earlier line. They hold no line
// break: the package reader refuses a package whose names do.
static void RecordHeaderName(const char* name) {
  char* line = ConcatenateTexts(name, "\n");
  if (line) AppendLogLine(line, MakeLineKey(line));
  FreeMemory(line);
}

void RecordLogHeader() {
  char look[kLookLineSize];
  FormatLookLine(look);
  RecordNewLine(kLogBanner, nullptr);
  RecordHeaderName(g_package.full_product_name);
  RecordHeaderName(g_package.short_product_name);
  RecordNewLine(look, nullptr);
}

static char* PutText(char* out, const char* text) {
  while (text && *text) *out++ = *text++;
  return out;
}

// "0x" and the upper-case hexadecimal digits without leading zeros.
static char* PutHex(char* out, uint32_t value) {
  out = PutText(out, ",0x");
  int shift = 28;
  while (shift > 0 && !(value >> shift)) shift -= 4;
  for (; shift >= 0; shift -= 4) *out++ = "0123456789ABCDEF"[(value >> shift) & 15];
  return out;
}

static char* PutFont(char* out, const char* face, uint32_t colour) {
  *out++ = ',';
  return PutHex(PutText(out, face), colour);
}

void FormatLookLine(char* line) {
  char* out = line;
  *out++ = g_package.dialog_set ? '1' : '0';
  out = PutHex(out, g_package.palette_extra_colour);
  out = PutHex(out, g_package.header_colour);
  out = PutHex(out, g_package.page_body_colour);
  out = PutHex(out, g_package.frame_colour);
  out = PutFont(out, g_package.title_font_face, g_package.title_font_colour);
  out = PutFont(out, g_package.body_font_face, g_package.body_font_colour);
  *out = 0;
}

char* MakeFinalLogPath(const char* install_path, const char* uninstaller_name) {
  char* base = BaseName(uninstaller_name);
  char* folder = base ? JoinPath(install_path, base) : nullptr;
  char* path = folder ? ConcatenateTexts(folder, ".log") : nullptr;
  FreeMemory(base);
  FreeMemory(folder);
  return path;
}

// A folder, or a key removed only when empty, is undone after every line below it; a line that both logs
// hold takes the earlier log's place when it is such a line, so that the later version's files and
// values in it are gone by the time it is undone. Any other line takes the later log's place: the
// uninstall key and the uninstall-time programs stay where the uninstaller reaches them first.
static bool HoldsWhatFollows(const char* line) {
  return line[0] == kLogFolder || (line[0] == kLogRegistryKey && !GetColumnNumber(2));
}

// Adds the action lines of the earlier log at cursor, in their order, except those that the later log
// places itself and those that the uninstaller would refuse.
static void KeepEarlierLines(char* cursor, const InstallLogState& later) {
  for (char* line = CutLogLine(&cursor); line; line = CutLogLine(&cursor)) {
    if (!line[0] || !line[1]) continue;
    SplitColumns(line + 2, false);
    if (MayUndoLogLine(line[0])) RecordNewLine("", line, HoldsWhatFollows(line) ? nullptr : &later);
  }
}

bool MergeEarlierLog(char* text) {
  char* cursor = text;
  char* banner = CutLogLine(&cursor);
  CutLogLine(&cursor);
  char* short_name = CutLogLine(&cursor);
  if (!CutLogLine(&cursor) || !TextEquals(banner, kLogBanner) ||
      !TextEqualsNoCase(short_name, g_package.short_product_name)) {
    return false;
  }
  InstallLogState later = g_log;
  g_log.install_log = StringList();
  g_log.install_log_keys = nullptr;
  // The header as it is (the names may repeat each other), the earlier lines, then the later body.
  for (int i = 0; i <= later.install_log.Count(); ++i) {
    if (i == 4) KeepEarlierLines(cursor, later);
    const char* line = later.install_log.Get(i);
    uint32_t key = KeyAt(later.install_log_keys, i);
    if (line && (i < 4 || !IsLogged(line, key))) AppendLogLine(line, key);
  }
  later.install_log.Destroy();
  DestroyPointerArray(later.install_log_keys);
  return true;
}
