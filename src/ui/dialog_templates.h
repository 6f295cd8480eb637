// Dialog templates built from the packed catalogue (ui/dialog_format.h) into the DLGTEMPLATE form that
// the system's indirect dialog functions take.
#pragma once

#include <stdint.h>

struct DialogCatalogue {
  uint8_t* bytes;  // the inflated catalogue, on the private heap; null when none is open
  uint32_t size;
};

// Inflates a packed blob. False, with the catalogue left empty, when the blob is short, damaged or
// does not inflate to the size it states.
bool OpenDialogCatalogue(const uint8_t* blob, uint32_t blob_size, DialogCatalogue* catalogue);

void CloseDialogCatalogue(DialogCatalogue* catalogue);

// The DLGTEMPLATE of template `id`, with its items, on the private heap (free it with FreeMemory once
// the dialog exists); *size receives its length when size is not null. Null when the catalogue holds
// no such template or its record is damaged.
void* BuildDialogTemplate(const DialogCatalogue* catalogue, uint32_t id, uint32_t* size);
