// Dialog templates built from the packed catalogue (ui/dialog_format.h) into the DLGTEMPLATE form that
// the system's indirect dialog functions take.
#pragma once

#include <stdint.h>

struct DialogCatalogue {
  const uint8_t* bytes;  // the catalogue, used in place; null when none is open
  uint32_t size;
};

// Opens the catalogue that the blob is. False, with the catalogue left empty, when there is none or it
// is larger than any the program carries; damaged records are refused template by template.
bool OpenDialogCatalogue(const uint8_t* blob, uint32_t blob_size, DialogCatalogue* catalogue);

void CloseDialogCatalogue(DialogCatalogue* catalogue);

// The DLGTEMPLATE of template `id`, with its items, on the private heap (free it with FreeMemory once
// the dialog exists); *size receives its length when size is not null. Null when the catalogue holds
// no such template or its record is damaged.
void* BuildDialogTemplate(const DialogCatalogue* catalogue, uint32_t id, uint32_t* size);
