// The install page's progress bar, as the inflater advances it.
#pragma once

#include <stdint.h>

uint32_t GetProgressPosition(void* bar);
void SetProgressPosition(void* bar, uint32_t position);
