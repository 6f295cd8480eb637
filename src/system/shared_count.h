// The system-wide reference counts of files that several products may install.
#pragma once

#include <stdint.h>

// Adds one use of the file, or with release takes one away (never below 0; at 0 the count's value is
// removed). Returns the new count. Registry errors leave the count as it was, silently.
uint32_t ChangeSharedCount(const char* path, bool release);
