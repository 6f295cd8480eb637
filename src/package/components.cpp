/*
 * Builds the selectable components from settings records; each starts selected and stays in the
 * package's pointer array until ReleaseComponents destroys it.
 */
#include "package/components.h"

#include "base/memory.h"
#include "base/text.h"
#include "package/package_state.h"
#include "package/settings_records.h"

static void DestroyComponent(Component* component) {
  FreeMemory(component->name);
  component->conditions.Destroy();
  FreeMemory(component);
}

void LoadComponent(const RecordFields& fields) {
  Component* component = (Component*)AllocateZeroed(sizeof(Component));
  if (!component) return;
  component->selected = 1;
  component->name = DuplicateText(FieldText(fields, 0), 0);
  component->conditions.Create(5);
  const char* condition = FieldText(fields, 2);
  // Field 1 counts the conditions; they follow one another from field 2, NextText stepping to
  // each.
  for (uint32_t i = 0; i < (uint32_t)fields.value[1]; ++i, condition = NextText(condition)) {
    AppendWithMacros(component->conditions, condition);
  }
  // A component without a name, or one the array refuses, is destroyed at once.
  if (!component->name || !AppendPointer(g_package.components, component)) DestroyComponent(component);
}

void ReleaseComponents() {
  PointerArray* components = g_package.components;
  for (int i = 0; components && i < components->count; ++i) {
    DestroyComponent((Component*)components->items[i]);
  }
  DestroyPointerArray(components);
  g_package.components = nullptr;
}
