// Removing folders when an installation is undone.
#pragma once

// Deletes the folder with everything in it, ignoring what cannot be deleted. A link to another folder
// (junction) inside it is removed, never followed. True when the folder itself was removed.
bool DeleteFolderTree(const char* folder);

// Whether the folder holds no entry (any_entry) or no subfolder (otherwise). A folder that cannot be
// listed, one that does not exist among them, counts as empty.
bool IsFolderEmpty(const char* folder, bool any_entry);
