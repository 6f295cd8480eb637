// Writes the fuzzer's seed corpus: setup programs made by the package writer, from an empty package to
// one with every settings record type and a few file groups.
#include <cstdio>
#include <fstream>
#include <string>

#include "package_writer.h"
#include "settings_stream.h"

namespace {

tlv::Bytes SmallStub() {
  tlv::Bytes stub(512, 0);
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

tlv::SettingsStream EveryRecordType() {
  tlv::SettingsStream s;
  tlv::ProductRecord product;
  product.shortName = "Demo";
  product.fullName = "Demo 1.0";
  s.AddProduct(product);
  s.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
  s.AddPageSwitches({true, true, false, true, true, true, true, true, true, true, true, true});
  s.AddLicenceText("Licence text");
  s.AddReadmeText("Readme text");
  s.AddLocalizedString(9, 0, 1, "Welcome");
  s.AddLanguageList(true, {9, 7});
  s.AddBackgroundGradient(0x0000FF, 0x000000);
  s.AddPaletteColour(0x00C88C00);
  s.AddShortcut("<Programs>\\%ShortcutsGroup%\\Demo.lnk,%InstallPath%\\demo.exe,,,,0,1,0,0");
  s.AddRegistryValue("1,Software\\Demo,Path,1,%InstallPath%");
  s.AddIniEntry("%InstallPath%\\demo.ini,Main,Key,Value,");
  s.AddProgramToRun("open,%InstallPath%\\readme.txt,,12");
  s.AddDllCall("%InstallPath%\\demo.dll,DllRegisterServer,,,11");
  s.AddFileAssociation(".dmo,Demo.File,,Demo file,,\"%InstallPath%\\demo.exe\" \"%1\",,0");
  s.AddRequirements({"XP", "8", "6", "", 1});
  s.AddBackgroundText("\"Demo\",left,top,10,10,,24,0,7,0,0,0xFFFFFF,2,0");
  s.AddBackgroundBitmap({'B', 'M', 0, 0}, "right,bottom,0,0");
  s.AddComponent("Docs", {"File,1,<Windows>"});
  return s;
}

bool Write(const std::string& folder, const std::string& name, const tlv::SetupProgramContents& c) {
  tlv::SetupProgramResult result = tlv::WriteSetupProgram(c);
  if (!result.ok()) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), result.error.c_str());
    return false;
  }
  std::ofstream(folder + "/" + name, std::ios::binary)
      .write((const char*)result.bytes.data(), (std::streamsize)result.bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  tlv::SetupProgramContents c;
  c.stub = SmallStub();
  c.settingsStream = tlv::SettingsStream().Finish().bytes;
  bool ok = Write(folder, "empty.exe", c);

  c.settingsStream = EveryRecordType().Finish().bytes;
  ok &= Write(folder, "every-record.exe", c);
  c.settingsEnding = tlv::StreamEnding::Finished;
  ok &= Write(folder, "finished-stream.exe", c);

  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  group.entries.push_back(tlv::MakeFolderEntry("bin", 0));
  group.entries.push_back(tlv::MakeFileEntry("demo.exe", 1, tlv::Bytes(2000, 'x')));
  group.entries.push_back(tlv::MakeFileEntry("readme.txt", 0, tlv::Bytes(100, 'r')));
  c.fileGroups.push_back(group);
  ok &= Write(folder, "files.exe", c);
  return ok ? 0 : 1;
}
