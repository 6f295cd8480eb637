#pragma once

#include <stdint.h>

// Files one settings record into the setup state. `length_field` points at the record's u32 payload
// length; the payload follows it and the caller has checked that it lies inside the stream.
void LoadSettingsRecord(int32_t type, const uint8_t* length_field);
