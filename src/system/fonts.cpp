/*
 * Answers whether a face name exists by enumerating font families on the screen's device context;
 * the callback sets a flag and stops at the first match.
 */
#include "system/fonts.h"

#include <windows.h>

static int CALLBACK NoteFontFamily(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type,
                                   LPARAM found) {
  *(bool*)found = true;
  return 0;  // one family is enough
}

bool IsFontInstalled(const char* face) {
  if (!*face) return false;  // the enumeration would answer with every family
  LOGFONTA font = {};
  font.lfCharSet = ANSI_CHARSET;
  // Longer names are cut to LF_FACESIZE - 1 characters.
  lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &font, (FONTENUMPROCA)NoteFontFamily, (LPARAM)&found, 0);
  ReleaseDC(nullptr, screen);
  return found;
}
