// Passing arguments between Windows processes without losing spaces, quotes or backslashes.
#pragma once

#include <string>
#include <vector>

// The arguments of this process after the program name.
std::vector<std::wstring> ReadArguments();

// One command line whose arguments CommandLineToArgvW (and the C runtime) give back unchanged.
std::wstring BuildCommandLine(const std::vector<std::wstring>& arguments);
