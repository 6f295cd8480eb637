// Free space of a drive, for the destination check and the disk-full question.
#pragma once

#include <stdint.h>

// windows.h still defines a 16-bit GetFreeSpace macro; include windows.h before this header.
#undef GetFreeSpace

// Bytes free for the caller on the drive of root (such as "C:"); 0 when the system cannot tell.
uint64_t GetFreeSpace(const char* root);
