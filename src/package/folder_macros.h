// <Folder> macros, resolved once at start-up.
#pragma once

// Start-up step 0: resolves every macro into the folder-macro value list.
bool ResolveFolderMacros();

// New string: every macro name in text (without regard to case) replaced by its resolved path.
char* ReplaceFolderMacros(const char* text);

// Resolves one macro (argument: twice its table index) into a shared buffer and returns it.
const char* ResolveFolderMacro(int macro_times_two);
