// Character and whole-string comparison in the system's ANSI code page.
#pragma once

char UpperChar(char c);
void UpperText(char* text);
int TextLength(const char* text);                       // 0 for null
bool TextEquals(const char* a, const char* b);          // byte equality
bool TextEqualsNoCase(const char* a, const char* b);    // the system's ANSI comparison
