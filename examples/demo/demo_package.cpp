// Makes the demo setup program: the stub, a small product (two files in two folders) and its settings.
// A stand-in until the package builder reads project files.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "package_writer.h"
#include "settings_stream.h"

namespace fs = std::filesystem;

static tlv::Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // An unreadable path yields empty bytes; an empty stub has no MZ signature, so the writer
  // reports it.
  return tlv::Bytes(std::istreambuf_iterator<char>(in), {});
}

int main(int argc, char** argv) {
  // Exits with 2 on a usage error and 1 when the program cannot be written.
  if (argc != 4) {
    std::fprintf(stderr, "usage: demo_package STUB.exe FILES_DIR OUT.exe\n");
    return 2;
  }
  const fs::path files = argv[2];
  tlv::SetupProgramContents contents;
  contents.stub = ReadAll(argv[1]);

  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  group.entries.push_back(tlv::MakeFileEntry("readme.txt", 0, ReadAll(files / "readme.txt")));
  group.entries.push_back(tlv::MakeFolderEntry("docs", 0));
  group.entries.push_back(tlv::MakeFileEntry("guide.txt", 1, ReadAll(files / "docs" / "guide.txt")));
  contents.fileGroups.push_back(group);

  tlv::SettingsStream settings;
  tlv::ProductRecord product;
  product.shortName = "Demo";
  product.fullName = "Tolvane Demo 1.0";
  // Added before any other record, as the settings stream requires the product record to come
  // before page switches.
  settings.AddProduct(product);
  settings.AddVariable("%InstallPath%", "<ProgramFiles>\\Tolvane Demo");
  settings.AddVariable("%ShortcutsGroup%", "Tolvane Demo");
  settings.AddLicenceText("The demo may be used for anything.");
  settings.AddLocalizedString(9, 0, 1, "Welcome to the Tolvane Demo setup");
  // Finish ends the stream with the -1 terminator by default.
  contents.settingsStream = settings.Finish().bytes;

  // The settings are compressed here, the file table is laid out and the stub's header fields are
  // filled in; result.bytes is the whole program file.
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(contents);
  if (!result.ok()) {
    std::fprintf(stderr, "demo_package: %s\n", result.error.c_str());
    return 1;
  }
  std::ofstream(argv[3], std::ios::binary)
      .write((const char*)result.bytes.data(), (std::streamsize)result.bytes.size());
  return 0;
}
