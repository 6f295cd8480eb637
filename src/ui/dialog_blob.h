// The program's dialog templates in their packed form (ui/dialog_format.h). The build makes the
// definition: the dialog packer writes it as dialog_blob.cpp in the build folder.
#pragma once

#include <stdint.h>

extern const uint8_t kDialogBlob[];
extern const uint32_t kDialogBlobSize;
