#include "settings_loader.h"

#include "startup/setup_state.h"

void LoadSettingsRecord(int32_t type, const uint8_t* length_field) {
  g_setup.record_cursor = length_field;
  ++g_setup.settings_record_count;
}
