// The check of the destination folder before the wizard leaves the destination page.
#pragma once

#include <stdint.h>

// True when typed_path can take the installation: a full path whose nearest existing folder is on a
// drive with required_bytes free and lets the user add files (the folder itself was typed) or
// subfolders. Otherwise shows why, owned by frame, and returns false.
bool ConfirmDestination(void* frame, const char* typed_path, uint32_t required_bytes);
