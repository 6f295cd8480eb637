// A project as read from its file: what goes into the setup program, with
// the package's texts already in their code page and every entry remembering
// where in the project file it was written.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "file_table.h"
#include "settings_stream.h"

namespace tlvbuild {

// One [[files]] entry: where the files come from and the group they form.
struct FileGroupSpec {
  SourcePosition where;
  std::vector<std::string> sources;   // folders or glob patterns, relative to the project folder
  std::vector<std::string> excludes;  // glob patterns, relative to each source's base folder
  std::string destination;            // package notation, backslashes
  tlv::OverwriteRule overwrite = tlv::OverwriteRule::Always;
  tlv::ComparisonBasis compare = tlv::ComparisonBasis::FileTime;
  bool shared = false;
  std::string component;
  bool compress = true;
  std::optional<std::uint32_t> attributes;  // unset: taken from each source file
};

struct LanguageSpec {
  SourcePosition where;
  std::string code;  // "en"
  std::uint16_t id = 0;
  int codePage = 1252;
  std::string textsFile;  // a project's own texts file for the language; may be empty
};

// A text given in the project for one language, table and index.
struct TextOverride {
  SourcePosition where;
  std::uint16_t language = 0;
  std::uint8_t table = 0;
  std::uint8_t index = 0;
  std::string text;  // UTF-8
};

struct BackgroundBitmapSpec {
  SourcePosition where;
  std::string file;       // relative to the project folder
  std::string placement;  // "right,bottom,10,10"
};

struct ComponentSpec {
  SourcePosition where;
  std::string name;
  std::vector<std::string> conditions;  // "File,1,<path>|<path>"
};

// A local file whose text goes onto a page (licence, readme).
struct PageTextFile {
  SourcePosition where;
  std::string file;  // relative to the project folder
};

// [sign]: how `tlvbuild build` signs the setup program it wrote. Paths are
// as written (relative to the project folder); the password is never in the
// project file, only the name of the environment variable that holds it.
struct SigningSpec {
  SourcePosition where;
  std::string certificate;   // PEM or DER certificate chain, with `key`
  std::string key;           // its private key
  std::string pkcs12;        // or both in one PKCS#12 file
  std::string passwordVariable;
  std::string timestampUrl;  // RFC 3161 time-stamping service; may be empty
  std::string description;   // shown by Windows as the signed program's name
  std::string url;           // the "more information" link of the signature
};

// [branding]: the setup program's icon and version record.
struct BrandingSpec {
  SourcePosition where;
  std::string icon;  // an .ico file, relative to the project folder; empty keeps the stub's icon
  std::string productName, version, company, description, copyright;
};

// [uninstall_entry]: the values of the Add/Remove Programs entry beyond its
// name and command, in the project's code page; empty ones are left out.
// Each holds no comma: they travel as registry records.
struct UninstallEntrySpec {
  std::string publisher;  // default: [branding] company
  std::string version;    // default: [branding] version
  std::string url;        // URLInfoAbout
  std::string icon;       // package path; default: the uninstaller, which carries the branded icon
};

// install_scope: who the product is installed for. Unset keeps what setup programs did before the key
// existed (an entry in HKLM, shortcuts where each location always put them, administrator rights only
// when [requirements] asks, and a manifest that elevates an administrator where Windows can).
enum class InstallScope { Unset, PerMachine, PerUser };

struct Project {
  std::string file;    // the project file as named on the command line
  std::string folder;  // its folder: relative paths start here
  int codePage = 1252;

  tlv::ProductRecord product;  // names, fonts, colours and flags, in the code page
  InstallScope scope = InstallScope::Unset;
  SourcePosition scopeWhere;
  std::vector<std::pair<std::string, std::string>> variables;  // "%Name%", value
  tlv::PageSwitches pages{};
  std::optional<PageTextFile> licence;
  std::optional<PageTextFile> readme;

  std::vector<LanguageSpec> languages;  // in the order of the language list
  bool autoSelectLanguage = true;
  std::vector<TextOverride> textOverrides;

  std::optional<std::pair<std::uint32_t, std::uint32_t>> gradient;  // 0xRRGGBB each
  std::optional<std::uint32_t> paletteColour;                       // COLORREF
  std::vector<std::string> backgroundTexts;                         // column strings
  std::vector<BackgroundBitmapSpec> backgroundBitmaps;

  std::optional<tlv::Requirements> requirements;
  std::vector<FileGroupSpec> fileGroups;
  std::vector<ComponentSpec> components;
  // Column strings of the comma-separated record kinds, in file order.
  std::vector<std::string> shortcuts;
  std::vector<std::string> registryValues;
  std::vector<std::string> iniEntries;
  std::vector<std::string> programsToRun;
  std::vector<std::string> dllCalls;
  std::vector<std::string> associations;

  // [build]
  std::optional<std::uint64_t> fixedFileTime;  // FILETIME for every packaged file
  int compressionLevel = 6;                    // zlib level; 0: store every file as it is
  std::string output;                          // relative to the project folder; may be empty
  std::string stub;                            // likewise

  std::optional<SigningSpec> signing;  // [sign]
  std::optional<BrandingSpec> branding;
  UninstallEntrySpec uninstallEntry;
};

}  // namespace tlvbuild
