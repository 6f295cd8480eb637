// Packs dialog descriptions into the catalogue of ui/dialog_format.h, which the program carries as its
// blob.
#pragma once

#include <string>
#include <vector>

#include "little_endian.h"
#include "ui/dialog_descriptions.h"

namespace tlv {

// The catalogue record of one dialog (id, body size, body). False with `error` naming the dialog and
// control when the format cannot hold it or the expander would refuse it.
bool PackDialogRecord(const DialogDescription& dialog, Bytes& out, std::string& error);

// The whole catalogue: the font, then every dialog's record. Template ids must be unique.
bool PackDialogCatalogue(const DialogFont& font, const std::vector<DialogDescription>& dialogs,
                         Bytes& out, std::string& error);

// A C++ source that defines the blob as the program's kDialogBlob and kDialogBlobSize (ui/dialog_blob.h).
std::string DialogBlobSource(const Bytes& blob);

}  // namespace tlv
