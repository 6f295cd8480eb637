// Bytes of the dialog templates: per template its packed record, that record deflated on its own,
// what it adds to the deflated catalogue of all templates (the stub deflates its constants as a whole,
// the catalogue among them), and the DLGTEMPLATE the expander builds from it (the bytes a plain DIALOG
// resource holds). With a folder, also writes each DLGTEMPLATE there as ID.bin for
// bench/dialog_sizes.sh, which compiles them as plain resources.
//
//   dialog_sizes [FOLDER]
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/memory.h"
#include "dialog_packer.h"
#include "ui/dialog_descriptions.h"
#include "ui/dialog_templates.h"
#include "zlib_deflate.h"

namespace {

// The catalogue of `dialogs`; empty, with the reason shown, when they do not pack.
tlv::Bytes Blob(const std::vector<DialogDescription>& dialogs) {
  tlv::Bytes catalogue;
  std::string error;
  if (!tlv::PackDialogCatalogue(DialogTemplateFont(), dialogs, catalogue, error)) {
    std::fprintf(stderr, "dialog_sizes: %s\n", error.c_str());
    catalogue.clear();
  }
  return catalogue;
}

size_t DeflatedSize(const tlv::Bytes& bytes) {
  tlv::Bytes deflated;
  std::string error;
  tlv::DeflateZlib(bytes, tlv::StreamEnding::Finished, deflated, error);
  return deflated.size();
}

std::vector<DialogDescription> AllBut(size_t skipped) {
  std::vector<DialogDescription> dialogs;
  for (size_t i = 0; i < DialogDescriptions().size(); ++i) {
    if (i != skipped) dialogs.push_back(DialogDescriptions()[i]);
  }
  return dialogs;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<DialogDescription>& dialogs = DialogDescriptions();
  const tlv::Bytes blob = Blob(dialogs);
  std::string error;
  DialogCatalogue opened;
  if (!OpenDialogCatalogue(blob.data(), (uint32_t)blob.size(), &opened)) {
    std::fprintf(stderr, "dialog_sizes: the blob does not open\n");
    return 1;
  }
  const size_t whole = DeflatedSize(blob);
  std::printf("%8s %8s %8s %10s %8s %11s\n", "template", "controls", "record", "deflated", "deflated in all",
              "DLGTEMPLATE");
  size_t records = 0, alone = 0, expanded = 0;
  for (size_t i = 0; i < dialogs.size(); ++i) {
    tlv::Bytes record, deflated;
    if (!tlv::PackDialogRecord(dialogs[i], record, error) ||
        !tlv::DeflateZlib(record, tlv::StreamEnding::Finished, deflated, error)) {
      std::fprintf(stderr, "dialog_sizes: %s\n", error.c_str());
      return 1;
    }
    uint32_t size = 0;
    void* built = BuildDialogTemplate(&opened, dialogs[i].id, &size);
    if (!built) {
      std::fprintf(stderr, "dialog_sizes: template %u does not build\n", dialogs[i].id);
      return 1;
    }
    if (argc > 1) {
      std::string path = std::string(argv[1]) + "/" + std::to_string(dialogs[i].id) + ".bin";
      std::ofstream out(path, std::ios::binary);
      out.write((const char*)built, size);
    }
    FreeMemory(built);
    const size_t added = whole - DeflatedSize(Blob(AllBut(i)));
    std::printf("%8u %8zu %8zu %10zu %8zu %11u\n", dialogs[i].id, dialogs[i].controls.size(), record.size(),
                deflated.size(), added, size);
    records += record.size();
    alone += deflated.size();
    expanded += size;
  }
  std::printf("%8s %8s %8zu %10zu %8zu %11zu\n", "all", "", records, alone, whole, expanded);
  std::printf("catalogue %zu bytes (font record included), %zu deflated\n", (size_t)opened.size, whole);
  CloseDialogCatalogue(&opened);
  return 0;
}
