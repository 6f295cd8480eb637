// %Name% variables (names are compared without regard to case; the first definition wins).
#pragma once

const char* GetVariable(const char* name);              // the table's own text, or null
bool SetVariable(const char* name, const char* value);  // replaces the first match or appends
char* ExpandVariables(const char* text);                // new string
