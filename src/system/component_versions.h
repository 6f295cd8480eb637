// The installed releases of the components a package can demand. An absent component gives 0.
#pragma once

#include <stdint.h>

int GetIeRawCode();
int GetIeGroupCode();  // what the requirements gate compares

int GetAccessVersionCode();
