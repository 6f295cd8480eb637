#include "components.h"

#include "memory.h"
#include "settings_records.h"
#include "startup/setup_state.h"
#include "text.h"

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
  for (uint32_t i = 0; i < (uint32_t)fields.value[1]; ++i, condition = NextText(condition)) {
    AppendWithMacros(component->conditions, condition);
  }
  if (!component->name || !AppendPointer(g_setup.components, component)) DestroyComponent(component);
}

void ReleaseComponents() {
  PointerArray* components = g_setup.components;
  for (int i = 0; components && i < components->count; ++i) {
    DestroyComponent((Component*)components->items[i]);
  }
  DestroyPointerArray(components);
  g_setup.components = nullptr;
}
