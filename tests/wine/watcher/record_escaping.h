// The escapes of the watcher's and the wizard driver's records and scripts, shared by the Windows-side
// tools and the host-side readers: backslash, tab, newline, carriage return and other control characters
// become \\ \t \n \r \xHH, so that a field never holds a tab or a line end. Plain C++, no Windows.
#pragma once

#include <string>

std::string EscapeRecordText(const std::string& utf8);

// False for a malformed escape.
bool UnescapeRecordText(const std::string& field, std::string* utf8);
