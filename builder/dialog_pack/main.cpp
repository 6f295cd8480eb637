// tlv_dialog_pack: packs the program's dialog templates (ui/dialog_descriptions.cpp) into the catalogue,
// expands every record into its finished template, and writes the blob of them that the program
// carries (ui/dialog_format.h) as a C++ source and, when asked, as the bare bytes.
//
//   tlv_dialog_pack SOURCE.cpp [BLOB.bin]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/memory.h"
#include "dialog_packer.h"
#include "ui/dialog_format.h"
#include "ui/dialog_templates.h"

namespace {

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An unchanged source keeps its time, so that nothing recompiles when the templates did not change.
bool WriteIfChanged(const std::string& path, const std::string& content) {
  if (ReadWholeFile(path) == content) return true;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out.flush());
}

// The expander's template of every dialog, in the order of the descriptions.
bool BuildBlob(const tlv::Bytes& catalogue, tlv::Bytes& blob, std::string& error) {
  DialogCatalogue opened;
  if (!OpenDialogCatalogue(catalogue.data(), (uint32_t)catalogue.size(), &opened)) {
    error = "the catalogue does not open";
    return false;
  }
  for (const DialogDescription& dialog : DialogDescriptions()) {
    uint32_t size = 0;
    uint8_t* built = (uint8_t*)BuildDialogTemplate(&opened, dialog.id, &size);
    const uint32_t padded = (size + 3) & ~3u;
    if (!built || padded > 0xFFFF) {
      FreeMemory(built);
      error = "template " + std::to_string(dialog.id) + " does not build";
      return false;
    }
    tlv::AppendU16(blob, dialog.id);
    tlv::AppendU16(blob, static_cast<std::uint16_t>(padded));
    blob.insert(blob.end(), built, built + size);
    blob.resize(blob.size() + padded - size);
    FreeMemory(built);
  }
  CloseDialogCatalogue(&opened);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s SOURCE.cpp [BLOB.bin]\n", argv[0]);
    return 2;
  }
  tlv::Bytes catalogue;
  tlv::Bytes blob;
  std::string error;
  if (!tlv::PackDialogCatalogue(DialogTemplateFont(), DialogDescriptions(), catalogue, error) ||
      !BuildBlob(catalogue, blob, error)) {
    std::fprintf(stderr, "tlv_dialog_pack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteIfChanged(argv[1], tlv::DialogBlobSource(blob))) {
    std::fprintf(stderr, "tlv_dialog_pack: cannot write %s\n", argv[1]);
    return 1;
  }
  if (argc == 3 && !WriteIfChanged(argv[2], std::string(blob.begin(), blob.end()))) {
    std::fprintf(stderr, "tlv_dialog_pack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
