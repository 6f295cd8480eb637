#include "base/chars.h"

#include <string.h>
#include <windows.h>

char UpperChar(char c) {
  // CharUpperA treats a pointer whose high word is zero as one character.
  return (char)(UINT_PTR)CharUpperA((LPSTR)(UINT_PTR)(unsigned char)c);
}

void UpperText(char* text) { CharUpperA(text); }

int TextLength(const char* text) { return text ? (int)strlen(text) : 0; }

// Byte by byte: the system's comparison is linguistic and may call texts equal that differ.
bool TextEquals(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

bool TextEqualsNoCase(const char* a, const char* b) { return lstrcmpiA(a, b) == 0; }
