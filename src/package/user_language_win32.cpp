/*
 * Reports the user's default language id, cut to eight bits.
 */
#include <windows.h>

#include "languages.h"

uint16_t GetUserLanguageId() { return GetUserDefaultLangID() & 0xFF; }
