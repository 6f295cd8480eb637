// Which DirectX release the machine has.
#pragma once

#include <stdint.h>

// major << 8 | minor, from what the DirectX libraries can do.
uint32_t GetDirectXVersion();
