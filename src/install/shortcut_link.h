// Shell links (.lnk files) written through the system's shell link object.
#pragma once

#include <stdint.h>

// Writes the link file (between BeginComObjects and EndComObjects on the calling thread), replacing any file of that name. A show command of 0, a hot key whose low word
// is 0 and an empty icon file leave the link's own defaults. True when the link was saved.
bool CreateShortcut(const char* link_path, const char* target, const char* arguments,
                    const char* working_folder, const char* icon_file, int32_t icon_index,
                    int32_t show_command, uint32_t hot_key);
