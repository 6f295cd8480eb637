/*
 * Runs each entry of the program list, then each entry of the DLL-call list. SplitEntry expands an
 * entry's variables into the shared column list, which the launch or call reads by column number.
 * An entry that cannot be expanded is skipped.
 */
#include "install/program_lists.h"

#include "base/columns.h"
#include "base/memory.h"
#include "package/variables.h"
#include "system/dll_call.h"
#include "system/program_launch.h"

// Expands the entry's variables and splits it into the column list; false for a missing entry.
static bool SplitEntry(const StringList& list, int index) {
  char* entry = ExpandVariables(list.Get(index));
  if (!entry) return false;
  SplitColumns(entry, false);
  FreeMemory(entry);
  return true;
}

void RunProgramLists(StringList& programs, StringList& dll_calls) {
  for (int i = 0; i < programs.Count(); ++i) {
    if (!SplitEntry(programs, i)) continue;
    // The index and the list go to the callee, which may change both, so the loop reads Count()
    // again on every pass.
    LaunchProgram(GetColumn(0), GetColumn(1), GetColumn(2), GetColumnNumber(3, 1), GetColumnNumber(4, 1),
                  GetColumnNumber(5), &i, &programs);
  }
  for (int i = 0; i < dll_calls.Count(); ++i) {
    if (!SplitEntry(dll_calls, i)) continue;
    CallDllFunction(GetColumn(0), GetColumn(1), GetColumn(2), GetColumn(3), GetColumnNumber(4, 1) != 0,
                    GetColumn(5), &i, &dll_calls);
  }
}
