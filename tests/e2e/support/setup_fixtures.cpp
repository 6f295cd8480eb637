/*
 * Assembles setup programs for end-to-end tests from the package writer's types: a settings stream
 * opened by a product record, contents holding the stub under test, and file groups of entries
 * backed by text. RealisticSettings fills in records of many kinds, and RealisticContents then
 * takes those settings, finishes them and adds the file groups. MakeStandardFoldersExist writes an
 * empty package into drive C of a Wine session and runs it.
 */
#include "setup_fixtures.h"

#include "host_files.h"

namespace tlv_e2e {

tlv::SettingsStream ProductSettings(const std::string& short_name, const std::string& full_name,
                                    std::uint8_t install_flags) {
  tlv::SettingsStream settings;
  tlv::ProductRecord product;
  product.shortName = short_name;
  product.fullName = full_name;
  product.installFlags = install_flags;
  settings.AddProduct(product);
  return settings;
}

tlv::SetupProgramContents ContentsWithStub() {
  tlv::SetupProgramContents contents;
  // The stub's bytes come whole from the host file named by TLV_STUB_PATH.
  contents.stub = ReadHostFile(TLV_STUB_PATH);
  return contents;
}

std::uint64_t ToFileTime(std::int64_t unix_seconds) {
  const std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
  // FILETIME counts 100-nanosecond ticks, 10000000 per second. For 1000000000 seconds:
  // 116444736000000000 + 10000000000000000 = 126444736000000000. Negative seconds convert to
  // unsigned, and the modular sum still yields the right value for times before 1970.
  return kUnixEpochAsFileTime + unix_seconds * 10000000ull;
}

tlv::FileTableEntry FileEntry(const std::string& name, std::uint32_t depth, const std::string& text,
                              tlv::StoreMode mode) {
  return tlv::MakeFileEntry(name, depth, tlv::Bytes(text.begin(), text.end()), mode);
}

tlv::SettingsStream RealisticSettings() {
  tlv::SettingsStream settings = ProductSettings("Demo", "Demo 1.0", tlv::kInstallCreateUninstaller);
  settings.AddVariable("%InstallPath%", "C:\\Demo");
  settings.AddVariable("%UninstallerFileName%", "uninst.exe");
  settings.AddVariable("%ShortcutsGroup%", "Demo Group");
  // Shortcuts: program group (maximised, Ctrl+Alt+D, icon 1), Desktop (own working folder, default
  // show command), Quick Launch (shared: counted like a shared file).
  settings.AddShortcut("<Programs>\\%ShortcutsGroup%\\Demo.lnk,%InstallPath%\\demo.exe,--start now,,"
                       "%InstallPath%\\demo.exe,1,3,0x0644,0");
  settings.AddShortcut("<Desktop>\\Demo.lnk,%InstallPath%\\demo.exe,,%InstallPath%\\docs\\,,0,,0,0");
  settings.AddShortcut("<QuickLaunch>\\Demo.lnk,%InstallPath%\\demo.exe,,,,0,7,0,1");
  settings.AddRegistryValue("1,Software\\Tolvane Demo,,,Demo product");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,Path,1,%InstallPath%");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,Expand,2,%SystemRoot%\\demo");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,Blob,3,0a1BcD7");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,Count,4,0x12345678");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,List,7,one|two");
  settings.AddRegistryValue("1,Software\\Tolvane Demo\\Settings,Skipped,5,ignored");
  settings.AddIniEntry("%InstallPath%\\demo.ini,Options,Colour,Blue,");
  settings.AddIniEntry("C:\\Shared\\common.ini,Plugins,List,;demo,1");
  settings.AddFileAssociation(".tlvdemo,TolvaneDemo.Document,application/x-tlvdemo,Demo document,"
                              "Opens in Demo,\"%InstallPath%\\demo.exe\" \"%1\",%InstallPath%\\demo.exe,2");
  settings.AddProgramToRun("%InstallPath%\\demo.exe,/cleanup,%InstallPath%,-1,1,1,0");
  settings.AddDllCall("%InstallPath%\\shared\\common.dll,DllUnregisterServer,,,-1,1,");
  return settings;
}

tlv::SetupProgramContents RealisticContents(tlv::SettingsStream settings) {
  tlv::SetupProgramContents contents = ContentsWithStub();
  // The settings are taken by value and finished here, so every record must be added before this
  // call.
  contents.settingsStream = settings.Finish(tlv::Terminator::Write).bytes;
  tlv::FileGroup main;
  main.destination = "%InstallPath%";
  main.entries.push_back(FileEntry("demo.exe", 0, "a program", tlv::StoreMode::Raw));
  main.entries.push_back(tlv::MakeFolderEntry("docs", 0));
  // Depth places an entry inside the nearest earlier folder one level up. guide.txt at 1 and the
  // folder deep at 1 land in docs, and deep.txt at 2 lands in docs\deep.
  tlv::FileTableEntry guide = FileEntry("guide.txt", 1, std::string(4000, 'g'), tlv::StoreMode::Compressed);
  // Only guide.txt sets attributes and a write time here; the other entries keep what
  // MakeFileEntry gives them.
  guide.attributes = tlv::kFileAttributeReadOnly | tlv::kFileAttributeArchive;
  guide.lastWriteTime = ToFileTime(1000000000);  // 2001-09-09
  main.entries.push_back(guide);
  main.entries.push_back(tlv::MakeFolderEntry("deep", 1));
  main.entries.push_back(FileEntry("deep.txt", 2, "deep down", tlv::StoreMode::Raw));
  contents.fileGroups.push_back(main);
  tlv::FileGroup shared;
  shared.shared = true;
  shared.destination = "%InstallPath%\\shared";
  shared.entries.push_back(FileEntry("common.dll", 0, "not really a library", tlv::StoreMode::Auto));
  contents.fileGroups.push_back(shared);
  return contents;
}

void MakeStandardFoldersExist(WineSession& session) {
  tlv::SetupProgramContents nothing = ContentsWithStub();
  // install_flags stays 0 and no other records are added, so the package installs nothing.
  nothing.settingsStream = ProductSettings("Nothing", "Nothing 1.0").Finish(tlv::Terminator::Write).bytes;
  // ToHostPath("C:\\") is drive C's host folder, so the package lands as C:\nothing.exe inside the
  // prefix.
  WriteHostFile(session.ToHostPath("C:\\") + "/nothing.exe", tlv::WriteSetupProgram(nothing).bytes);
  session.Run("C:\\nothing.exe", {"s"});
}

}  // namespace tlv_e2e
