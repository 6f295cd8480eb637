// %Name% variables. Names include their percent signs and are compared without regard to case; when a
// name is defined twice, the first definition is the one that counts.
#pragma once

const char* GetVariable(const char* name);              // the table's own text, or null
bool SetVariable(const char* name, const char* value);  // replaces the first match or appends
// New string; null when memory runs out. Bounded in time and size: names left once the work or the
// growth allowance is spent stay as written.
char* ExpandVariables(const char* text);

// Expands every value in place, pass after pass, until a pass changes nothing. A value that holds its
// own name never settles, so the passes and the work are limited, and a value that would grow past
// any path length keeps what it had.
void SettleVariables();
