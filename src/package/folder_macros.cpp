#include "folder_macros.h"

#include "text.h"

// Placeholder until the macro table arrives: no macro resolves, texts pass unchanged.
bool ResolveFolderMacros() { return true; }

char* ReplaceFolderMacros(const char* text) { return DuplicateText(text, 0); }

const char* ResolveFolderMacro(int macro_times_two) { return ""; }
