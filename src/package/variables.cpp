#include "package/variables.h"

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"
#include "package/folder_macros.h"
#include "package/package_state.h"
#include "package/settings_records.h"

const int kMostSettlingPasses = 16;
const int kLongestSettledValue = 32767;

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

char* ExpandVariables(const char* text) {
  char* result = DuplicateText(text, 0);
  for (int i = 0; i < g_package.variable_names.Count(); ++i) {
    result = ReplaceAndFree(result, g_package.variable_names.Get(i), g_package.variable_values.Get(i));
  }
  return result;
}

// Case-sensitive on purpose: only an exact name keeps the settling going.
static bool HasUnsettledValue() {
  for (int i = 0; i < g_package.variable_values.Count(); ++i) {
    if (ContainsAny(g_package.variable_values.Get(i), g_package.variable_names)) return true;
  }
  return false;
}

void SettleVariables() {
  StringList& values = g_package.variable_values;
  for (int pass = 0; pass < kMostSettlingPasses && HasUnsettledValue(); ++pass) {
    for (int i = 0; i < values.Count(); ++i) {
      char* expanded = ExpandVariables(values.Get(i));
      if (expanded && TextLength(expanded) <= kLongestSettledValue) values.Set(i, expanded);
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
