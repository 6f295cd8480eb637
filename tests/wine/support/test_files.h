// Files and folders as the Windows-side tests look at them: the folders they work in, and what is
// there afterwards.
#pragma once
#include <string>

// The temporary folder, without its trailing backslash.
std::string TempFolder();
std::string WindowsFolder();
// The folder of the test program, where the helper programs and the component library are built.
std::string ProgramFolder();

// A file or folder.
bool Exists(const std::string& path);
// A folder, not a file.
bool FolderExists(const std::string& path);
// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
