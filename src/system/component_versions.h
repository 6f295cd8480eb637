// The installed releases of the components a package can demand. An absent component gives 0.
#pragma once

#include <stdint.h>

int GetIeRawCode();
int GetIeGroupCode();  // what the requirements gate compares

// major << 8 | minor, from what the DirectX libraries can do.
uint32_t GetDirectXVersion();

int GetAccessVersionCode();
