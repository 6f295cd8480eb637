// Writes a fuzzer's seed corpus: setup programs made by the package writer (from an empty package to
// one with every settings record type and a few file groups), file tables, install logs, or variable
// definitions with a text to expand.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "package_writer.h"
#include "settings_stream.h"

namespace {

// A 512-byte stub of zero bytes whose first two bytes are the 'MZ' mark; every package seed below
// is built on it.
tlv::Bytes SmallStub() {
  tlv::Bytes stub(512, 0);
  stub[0] = 'M';
  stub[1] = 'Z';
  return stub;
}

// Builds one settings stream with one record from each Add call used here, in this order. Several
// values name %InstallPath% or a <folder> token, so seeds built from it carry variable references
// into the records.
tlv::SettingsStream EveryRecordType() {
  tlv::SettingsStream s;
  tlv::ProductRecord product;
  product.shortName = "Demo";
  product.fullName = "Demo 1.0";
  s.AddProduct(product);
  s.AddVariable("%InstallPath%", "<ProgramFiles>\\Demo");
  // Twelve switches with only the third one off, so a seed holds both values.
  s.AddPageSwitches({true, true, false, true, true, true, true, true, true, true, true, true});
  s.AddLicenceText("Licence text");
  s.AddReadmeText("Readme text");
  s.AddLocalizedString(9, 0, 1, "Welcome");
  s.AddLanguageList(true, {9, 7});
  s.AddBackgroundGradient(0x0000FF, 0x000000);
  s.AddPaletteColour(0x00C88C00);
  // The shortcut, registry, INI, program, DLL and association records each take one
  // comma-separated line; empty fields are written as consecutive commas.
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

// Writes the setup program for c to folder/name. On a writer error it prints the seed name and the
// error to stderr, returns false and writes no file. The ofstream is a temporary, so the file is
// closed when the statement ends.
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


// Writes the bytes unchanged in binary mode, so no newline translation happens; it returns true in
// every case.
bool WriteText(const std::string& folder, const std::string& name, const std::string& text) {
  std::ofstream(folder + "/" + name, std::ios::binary).write(text.data(), (std::streamsize)text.size());
  return true;
}

// Four programs from one contents object, each adding to the one before: empty settings, then
// every record type, then the same with a Finished ending, then with a file group. Using &= lets
// later seeds still be written after one fails.
bool PackageSeeds(const std::string& folder) {
  tlv::SetupProgramContents c;
  c.stub = SmallStub();
  c.settingsStream = tlv::SettingsStream().Finish().bytes;
  bool ok = Write(folder, "empty.exe", c);

  c.settingsStream = EveryRecordType().Finish().bytes;
  ok &= Write(folder, "every-record.exe", c);
  // This ending stays set for files.exe as well.
  c.settingsEnding = tlv::StreamEnding::Finished;
  ok &= Write(folder, "finished-stream.exe", c);

  tlv::FileGroup group;
  group.destination = "%InstallPath%";
  group.entries.push_back(tlv::MakeFolderEntry("bin", 0));
  // The second argument is the depth: demo.exe at depth 1 lies inside bin, and readme.txt at depth
  // 0 lies beside bin.
  group.entries.push_back(tlv::MakeFileEntry("demo.exe", 1, tlv::Bytes(2000, 'x')));
  group.entries.push_back(tlv::MakeFileEntry("readme.txt", 0, tlv::Bytes(100, 'r')));
  c.fileGroups.push_back(group);
  ok &= Write(folder, "files.exe", c);
  return ok;
}

// Packages from their header on: a 12-byte package header, then the file table to the end.
bool FileTableSeeds(const std::string& folder) {
  // The depths trace bin\demo.exe, bin\plugins\a.dll and docs\readme.txt, with compressed and raw
  // storage mixed.
  tlv::FileGroup tree;
  tree.destination = "%InstallPath%";
  tree.entries.push_back(tlv::MakeFolderEntry("bin", 0));
  tree.entries.push_back(tlv::MakeFileEntry("demo.exe", 1, tlv::Bytes(2000, 'x'), tlv::StoreMode::Compressed));
  tree.entries.push_back(tlv::MakeFolderEntry("plugins", 1));
  tree.entries.push_back(tlv::MakeFileEntry("a.dll", 2, tlv::Bytes(30, 'a'), tlv::StoreMode::Raw));
  tree.entries.push_back(tlv::MakeFolderEntry("docs", 0));
  tree.entries.push_back(tlv::MakeFileEntry("readme.txt", 1, tlv::Bytes(100, 'r'), tlv::StoreMode::Raw));
  tlv::FileGroup shared;
  shared.shared = true;
  shared.component = "Docs";
  shared.destination = "<System>";
  shared.entries.push_back(tlv::MakeFileEntry("common.dll", 0, tlv::Bytes(5000, 0), tlv::StoreMode::Compressed));
  bool ok = true;
  // Three tables: the tree alone, the tree followed by the shared group, and the shared group
  // alone; they are written as table-0, table-1 and table-2.
  const std::vector<std::vector<tlv::FileGroup>> tables = {{tree}, {tree, shared}, {shared}};
  for (size_t i = 0; i < tables.size(); ++i) {
    tlv::FileTableResult table = tlv::EncodeFileTable(tables[i]);
    // An encoder error ends the run at once, so later tables are not written.
    if (!table.ok()) return false;
    // Twelve zero bytes fill the package header's place ahead of the table.
    std::string bytes(12, '\0');
    bytes.append(table.table.begin(), table.table.end());
    ok &= WriteText(folder, "table-" + std::to_string(i), bytes);
  }
  return ok;
}

bool InstallLogSeeds(const std::string& folder) {
  // Every log seed shares this header: a marker line, the full and short product names, then one
  // comma-separated line.
  const std::string header =
      "=== Tolvane log file ===\nDemo 1.0\nDemo\n0,0x0,0x0,0x1000000,0x2000000,Tahoma,0x0,Tahoma,0x0\n";
  // The product log has one line for each letter-tagged entry kind. The hostile log has a drive
  // root, a relative path, a .. path, a run of backslashes, a NUL device name, and 9 where the
  // product log has 1.
  return WriteText(folder, "empty-body.log", header) &&
         WriteText(folder, "product.log",
                   header +
                       "a,C:\\Program Files\\Demo\nb,C:\\Program Files\\Demo\\demo.exe\n"
                       "g,C:\\WINDOWS\\system32\\common.dll\nh,C:\\Users\\me\\Desktop\\Demo.lnk\n"
                       "e,1,Software\\Demo\nc,1,Software\\Demo,Path\ne,0,.dmo,1\ne,0,Demo.File,1\n"
                       "d,open,C:\\Program Files\\Demo\\cleanup.exe,,1\nf,C:\\Program Files\\Demo\\demo.dll,"
                       "DllUnregisterServer,,,,0\ne,2,Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo,1\n") &&
         WriteText(folder, "hostile.log",
                   header + "a,C:\\\nb,..\\x\ne,2,\\\\\\,1\nb,C:\\Program Files\\..\\x\nh,C:\\a\\NUL\nc,9,x,y\n");
}

// Each %Vi% is defined as two copies of %V(i+1)%, for example %V0%=%V1%%V1%. Fully expanding %V0%
// would give 2^30 copies of %V30%, far beyond the 1 MiB bound the fuzz target checks.
bool VariablesSeeds(const std::string& folder) {
  std::string chain;
  for (int i = 0; i < 30; ++i) {
    std::string next = "%V" + std::to_string(i + 1) + "%";
    chain += "%V" + std::to_string(i) + "%=" + next + next + "\n";
  }
  return WriteText(folder, "doubling", chain + "C:\\%V0%") &&
         WriteText(folder, "settles",
                   "%InstallPath%=<ProgramFiles>\\%Name%\n%Name%=Demo %Version%\n%Version%=1.0\n"
                   "%installpath%\\bin") &&
         WriteText(folder, "self", "%A%=%A%%B%\n%B%=%a%\n%A% and %b%");
}

}  // namespace

// Takes a folder and an optional seed kind, which defaults to package. It exits with 2 on bad
// arguments, 1 when a seed fails or the kind is unknown, and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_seeds FOLDER [package|file-table|install-log|variables]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string kind = argc == 3 ? argv[2] : "package";
  bool ok = false;
  if (kind == "package") ok = PackageSeeds(folder);
  else if (kind == "file-table") ok = FileTableSeeds(folder);
  else if (kind == "install-log") ok = InstallLogSeeds(folder);
  else if (kind == "variables") ok = VariablesSeeds(folder);
  else std::fprintf(stderr, "unknown seed kind %s\n", kind.c_str());
  return ok ? 0 : 1;
}
