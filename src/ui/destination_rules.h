// What the destination page makes of a folder the user browsed to.
#pragma once

// The folder name the product installs into by default: the text of the install path after its last
// backslash, or all of it (no copy).
const char* DefaultFolderName(const char* install_path);

// New string: the chosen folder as it is when it is longer than the default name and ends with it
// (letter case ignored), else the chosen folder, a backslash unless it ends with one, and the default
// name. Null when memory runs out.
char* AppendDefaultFolder(const char* chosen, const char* default_name);
