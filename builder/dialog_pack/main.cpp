// tlv_dialog_pack: packs the program's dialog templates (ui/dialog_descriptions.cpp) into the catalogue,
// expands every record into its finished template, and writes the blob of them that the program
// carries (ui/dialog_format.h) as a C++ source and, when asked, as the bare bytes.
//
//   tlv_dialog_pack [--shown-only] SOURCE.cpp [BLOB.bin]
//
// --shown-only leaves out the templates that the program does not show yet (the stub's own build);
// the tests and the previews get them all.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "base/memory.h"
#include "dialog_packer.h"
#include "ui/dialog_format.h"
#include "ui/dialog_ids.h"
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

// Described, but not shown by the program yet: the uninstall page in both sets and its shared-file
// question. Every byte they took would be a byte less for the program's code.
bool IsShownByTheProgram(std::uint16_t id) {
  return id != kUninstallTemplate && id != kUninstallTemplate + kCompactSet && id != kQuestionDialog;
}

// The expander's template of every dialog (or every one the program shows), in the order of the
// descriptions.
bool BuildBlob(const tlv::Bytes& catalogue, bool shown_only, tlv::Bytes& blob, std::string& error) {
  DialogCatalogue opened;
  if (!OpenDialogCatalogue(catalogue.data(), (uint32_t)catalogue.size(), &opened)) {
    error = "the catalogue does not open";
    return false;
  }
  for (const DialogDescription& dialog : DialogDescriptions()) {
    if (shown_only && !IsShownByTheProgram(dialog.id)) continue;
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
  const bool shown_only = argc > 1 && std::string(argv[1]) == "--shown-only";
  char** paths = argv + 1 + shown_only;
  const int count = argc - 1 - shown_only;
  if (count < 1 || count > 2) {
    std::fprintf(stderr, "usage: %s [--shown-only] SOURCE.cpp [BLOB.bin]\n", argv[0]);
    return 2;
  }
  tlv::Bytes catalogue;
  tlv::Bytes blob;
  std::string error;
  if (!tlv::PackDialogCatalogue(DialogTemplateFont(), DialogDescriptions(), catalogue, error) ||
      !BuildBlob(catalogue, shown_only, blob, error)) {
    std::fprintf(stderr, "tlv_dialog_pack: %s\n", error.c_str());
    return 1;
  }
  if (!WriteIfChanged(paths[0], tlv::DialogBlobSource(blob))) {
    std::fprintf(stderr, "tlv_dialog_pack: cannot write %s\n", paths[0]);
    return 1;
  }
  if (count == 2 && !WriteIfChanged(paths[1], std::string(blob.begin(), blob.end()))) {
    std::fprintf(stderr, "tlv_dialog_pack: cannot write %s\n", paths[1]);
    return 1;
  }
  return 0;
}
