// Libraries and functions that the stub looks up at run time. Every library loaded by name comes from
// the system folder: a library of the same name planted beside the setup program (a downloads folder)
// must never be loaded in its place.
#pragma once

// Where the system offers it, restricts the default library search, also for the dependencies of the
// libraries loaded later, to the system folder. Called first thing at start-up.
void RestrictLibrarySearch();

// Loads a library of the system folder by file name. Null when it cannot be loaded.
void* LoadSystemLibrary(const char* name);

// Loads the common controls and registers their window classes. Not imported: on systems without
// side-by-side assemblies (before XP) an imported comctl32.dll would be looked for beside the program
// first. There it comes from the system folder; from XP on it is loaded by name, so that the manifest's
// version 6 is the one that loads. False when it cannot be loaded.
bool InitializeCommonControls();

// A function of kernel32 that older systems may lack; null there.
void* FindKernelFunction(const char* name);

// advapi32's access-check functions, all required. True at once on Windows 95, which lacks them.
bool LoadSecurityFunctions();

// shell32's special-folder functions: four required, two used when present.
bool LoadShellFolderFunctions();

void ReleaseLoadedFunctions();
