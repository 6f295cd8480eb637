/*
 * Gives the rest of the package code the user's default language, cut to its low byte.
 */
#include <windows.h>

#include "package/languages.h"

uint16_t GetUserLanguageId() { return GetUserDefaultLangID() & 0xFF; }
