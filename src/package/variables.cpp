#include "package/variables.h"

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_records.h"

const int kMostSettlingPasses = 16;
const int kLongestSettledValue = 32767;
// Variables whose values name each other can double a text with every name: an expansion makes no
// text longer than kLongestExpansion (far beyond any path, and beyond any licence text), and spends
// at most kExpansionWork character comparisons (text length times name length for each search), about
// a second on a slow machine. The settling of all values shares one such allowance.
const uint32_t kLongestExpansion = 1u << 20;
const uint32_t kExpansionWork = 1u << 26;

static int FindVariable(const char* name) { return g_package.variable_names.FindNoCase(name); }

// Keyed on the count of names, so a value stored without its name is overwritten by the next one.
static bool AppendVariable(const char* name, const char* value) {
  int index = g_package.variable_names.Count();
  return g_package.variable_values.Create(5) && g_package.variable_values.Set(index, value) &&
         g_package.variable_names.Create(5) && g_package.variable_names.Set(index, name);
}

const char* GetVariable(const char* name) {
  int index = FindVariable(name);
  return index < 0 ? nullptr : g_package.variable_values.Get(index);
}

bool SetVariable(const char* name, const char* value) {
  int index = FindVariable(name);
  if (index < 0) return AppendVariable(name, value);
  return g_package.variable_values.Set(index, value);
}

// A name whose replacement would make the text too long, and every name once the work is spent, stays
// as written, like the name of a variable that is not defined.
static char* ExpandWithin(const char* text, uint32_t* work) {
  char* result = DuplicateText(text, 0);
  for (int i = 0; result && i < g_package.variable_names.Count(); ++i) {
    const char* name = g_package.variable_names.Get(i);
    uint64_t cost = (uint64_t)(TextLength(result) + 1) * (uint32_t)(TextLength(name) + 1);
    if (cost > *work) break;
    *work -= (uint32_t)cost;
    result = ReplaceAndFree(result, name, g_package.variable_values.Get(i), kLongestExpansion);
  }
  return result;
}

char* ExpandVariables(const char* text) {
  uint32_t work = kExpansionWork;
  return ExpandWithin(text, &work);
}

// A pass that changes nothing has reached the fixed point; a value that names itself keeps changing, so
// the passes and the shared work are limited.
void SettleVariables() {
  StringList& values = g_package.variable_values;
  uint32_t work = kExpansionWork;
  bool changed = true;
  for (int pass = 0; pass < kMostSettlingPasses && changed; ++pass) {
    changed = false;
    for (int i = 0; i < values.Count(); ++i) {
      char* expanded = ExpandWithin(values.Get(i), &work);
      if (expanded && TextLength(expanded) <= kLongestSettledValue && !TextEquals(expanded, values.Get(i))) {
        values.Set(i, expanded);
        changed = true;
      }
      FreeMemory(expanded);
    }
  }
}

// The value's folders are filled in now; its variables only when it is used.
void LoadVariableRecord(const RecordFields& fields) {
  char* value = ReplaceFolderMacros(FieldText(fields, 1));
  if (value) AppendVariable(FieldText(fields, 0), value);
  FreeMemory(value);
}
