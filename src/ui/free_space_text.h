// The free space of a drive as the destination page shows it.
#pragma once

#include <stdint.h>

// "999999 Kb" up to 999,999 KB, "976 Mb" from 1,000,000 KB on; text takes at least 16 bytes.
void FormatFreeSpace(uint64_t free_bytes, char* text);

// Shows the free space of the drive of root (such as "C:\") as the control's text; "0 Kb" when the
// system cannot tell.
void ShowFreeSpace(const char* root, void* control);
