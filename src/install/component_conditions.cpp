/*
 * Walks every component and deselects it as soon as one of its condition lines fails. Each line is
 * expanded and split into the shared columns; only File lines are tested, by looking up each
 * "|"-separated path on disk.
 */
#include "install/component_conditions.h"

#include "base/chars.h"
#include "base/columns.h"
#include "base/memory.h"
#include "base/path.h"
#include "base/text.h"
#include "package/components.h"
#include "package/package_state.h"
#include "package/variables.h"

static bool ConditionHolds(const char* line) {
  char* expanded = ExpandVariables(line);
  SplitColumns(expanded, false);
  FreeMemory(expanded);
  // Any other kind of line counts as holding.
  if (!TextEqualsNoCase(GetColumn(0), "File")) return true;
  bool must_exist = GetColumnNumber(1) != 0;
  // NextToken cuts in place, so it works on a copy rather than on the column text.
  char* paths = DuplicateText(GetColumn(2), 0);
  char* cursor = nullptr;
  bool holds = false;
  for (char* path = NextToken(paths, "|", &cursor); path && !holds; path = NextToken(nullptr, "|", &cursor)) {
    // The first path whose existence matches the wanted one ends the loop.
    holds = PathExists(path, nullptr) == must_exist;
  }
  FreeMemory(paths);
  return holds;
}

void EvaluateComponentConditions() {
  PointerArray* components = g_package.components;
  for (int i = 0; components && i < components->count; ++i) {
    Component* component = (Component*)components->items[i];
    for (int line = 0; component->selected && line < component->conditions.Count(); ++line) {
      if (!ConditionHolds(component->conditions.Get(line))) component->selected = 0;
    }
  }
}
