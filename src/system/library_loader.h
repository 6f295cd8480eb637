// Libraries and functions that the stub looks up at run time.
#pragma once

// Loads a library of the system by name. Null when it cannot be loaded.
void* LoadSystemLibrary(const char* name);

// advapi32's access-check functions, all required. Not called on Windows 95, which lacks them.
bool LoadSecurityFunctions();

// shell32's special-folder functions: four required, two used when present.
bool LoadShellFolderFunctions();

void ReleaseLoadedFunctions();
