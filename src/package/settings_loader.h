#pragma once

#include <stdint.h>

#include "base/package_numbers.h"

// Files one settings record into the setup state. `length_field` points at the record's u32 payload
// length; the payload follows it and the caller has checked that it lies inside the stream. Never
// fails: a record that is too short for its fields, or whose values are out of range, is ignored, and
// what memory cannot hold stays absent. Types outside
// kVariableRecord..kLastRecordType are ignored.
void LoadSettingsRecord(int32_t type, const uint8_t* length_field);
