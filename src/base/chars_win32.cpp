#include "base/chars.h"

#include <windows.h>

char UpperChar(char c) {
  // CharUpperA treats a pointer whose high word is zero as one character.
  return (char)(UINT_PTR)CharUpperA((LPSTR)(UINT_PTR)(unsigned char)c);
}

void UpperText(char* text) { CharUpperA(text); }

int TextLength(const char* text) { return text ? lstrlenA(text) : 0; }

bool TextEquals(const char* a, const char* b) { return lstrcmpA(a, b) == 0; }

bool TextEqualsNoCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }
