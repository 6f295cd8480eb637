// The program's dialog templates, finished (ui/dialog_format.h tells the blob's records). The build
// makes the definition: the dialog packer writes it as dialog_blob.cpp in the build folder.
#pragma once

#include <stdint.h>

extern const uint8_t kDialogBlob[];
extern const uint32_t kDialogBlobSize;
