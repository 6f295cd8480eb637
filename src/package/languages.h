// The package's languages and the choice of the current one.
#pragma once

#include <stdint.h>

// The primary language id of the user's default language (its low byte).
uint16_t GetUserLanguageId();
