// The shell's folder browser, for the destination page's Browse button.
#pragma once

// Lets the user pick a folder of the computer, starting at start_folder (null or a missing folder:
// no selection). True with the path in chosen (MAX_PATH bytes) when a file-system folder was chosen;
// false when the user cancelled or the browser could not be shown.
bool BrowseForFolder(void* owner, const char* title, const char* start_folder, char* chosen);
