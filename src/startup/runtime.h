#pragma once

// Runs the constructors of the program's global objects (the stub has no C runtime to do it).
void RunGlobalConstructors();
