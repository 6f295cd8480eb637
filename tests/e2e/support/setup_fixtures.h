// Building blocks of the setup programs that end-to-end tests make with the package writer.
#pragma once

#include <cstdint>
#include <string>

#include "package_writer.h"
#include "settings_stream.h"
#include "wine_session.h"

namespace tlv_e2e {

// A settings stream that starts with the product record, as the builder writes it.
tlv::SettingsStream ProductSettings(const std::string& short_name, const std::string& full_name,
                                    std::uint8_t install_flags = 0);

// A FILETIME (UTC) from seconds since the Unix epoch.
std::uint64_t ToFileTime(std::int64_t unix_seconds);
// A file entry whose contents are the text.
tlv::FileTableEntry FileEntry(const std::string& name, std::uint32_t depth, const std::string& text,
                              tlv::StoreMode mode);

// Contents with the stub under test and nothing else yet.
tlv::SetupProgramContents ContentsWithStub();

// A realistic product, Demo 1.0 into C:\\Demo with an uninstaller: shortcuts of the three kinds (program
// group "Demo Group", Desktop, and a shared one in Quick Launch), registry values of every type under
// HKCU\\Software\\Tolvane Demo, a new INI file and an entry appended to C:\\Shared\\common.ini, the
// association .tlvdemo, an uninstall-time program and DLL call. More records may be added before
// RealisticContents finishes the settings with the product's files: demo.exe, docs\\guide.txt
// (compressed, read-only), docs\\deep\\deep.txt, and the shared group's shared\\common.dll.
tlv::SettingsStream RealisticSettings();
tlv::SetupProgramContents RealisticContents(tlv::SettingsStream settings);

// Runs a package that installs nothing (C:\nothing.exe): the shell makes the standard folders a program
// asks for once, on first use. Tests that compare the prefix with a snapshot run it first, so that those
// folders are no change of the installation's.
void MakeStandardFoldersExist(WineSession& session);

}  // namespace tlv_e2e
