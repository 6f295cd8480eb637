// tlv_dialog_pack: packs the program's dialog templates (ui/dialog_descriptions.cpp) into the blob the
// program carries, written as a C++ source and, when asked, as the bare bytes.
//
//   tlv_dialog_pack SOURCE.cpp [BLOB.bin]
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "dialog_packer.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: %s SOURCE.cpp [BLOB.bin]\n", argv[0]);
    return 2;
  }
  // The blob is the catalogue itself: the stub deflates its constants as a whole.
  tlv::Bytes blob;
  std::string error;
  if (!tlv::PackDialogCatalogue(DialogTemplateFont(), DialogDescriptions(), blob, error)) {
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
