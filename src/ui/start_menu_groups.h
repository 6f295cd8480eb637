// The list of existing Start-menu folders on the shortcuts page, to pick the program group from.
#pragma once

// Adds to the list box (or combo box, is_combo) the subfolders of the shared Start menu's programs
// folder, then those of the user's own that the list does not hold yet; a name equal to group is left
// out, letter case ignored, as are names the list already holds.
void FillGroupList(void* list, bool is_combo, const char* group);
