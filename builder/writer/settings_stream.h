// Builder for the settings record stream: the uncompressed sequence of
// typed records that configures a setup run.
//
// Every record is framed as i32 type, u32 payload length, payload; the
// stream ends with a lone i32 -1. Each Add* method writes one record with
// exactly the payload layout the program reads. Values are written as they
// are given: ranges that the program itself rejects (language ids of 98 and
// above, unknown string tables, an empty language list, a bitmap without
// the "BM" signature) are not refused here, so that tests can produce them.
//
// The only input refused is what cannot be encoded at all: text with an
// embedded NUL byte (it would shift every field after it) and payloads of
// 4 GiB or more. Such a record is left out and the first problem is kept;
// Finish() then reports it instead of returning a stream.
//
// Order matters to the reader in one place: the product record sets the
// dialog layout that later page switches use, so add it first.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/package_numbers.h"
#include "little_endian.h"

namespace tlv {

enum class SettingsRecordType : std::int32_t {
  Variable = kVariableRecord,
  PageSwitches = kPageSwitchesRecord,
  LicenceText = kLicenceRecord,
  ReadmeText = kReadmeRecord,
  LocalizedString = kLocalizedStringRecord,
  LanguageList = kLanguageListRecord,
  BackgroundGradient = kGradientRecord,
  PaletteColour = kPaletteColourRecord,
  Product = kProductRecord,
  Shortcut = kShortcutRecord,
  RegistryValue = kRegistryValueRecord,
  IniEntry = kIniEntryRecord,
  ProgramToRun = kProgramRecord,
  DllCall = kDllCallRecord,
  FileAssociation = kAssociationRecord,
  Requirements = kRequirementsRecord,
  BackgroundText = kBackgroundTextRecord,
  BackgroundBitmap = kBackgroundBitmapRecord,
  Component = kComponentRecord,
};

constexpr std::int32_t kSettingsStreamEnd = kRecordStreamEnd;

// Colour words (page body, frame and header band colours). Any other value
// is a COLORREF, 0x00BBGGRR.
using ::kSystemWindowColour;
using ::kSystemButtonFaceColour;

// ProductRecord::lookFlags bits.
constexpr std::uint8_t kLookWelcomeBodyInHeaderColour = kWelcomeBodyInHeaderColourFlag;
constexpr std::uint8_t kLookBackgroundHasTitleBar = kBackgroundTitleBarFlag;

// ProductRecord::installFlags bits.
constexpr std::uint8_t kInstallCompactDialogs = kCompactDialogsFlag;
constexpr std::uint8_t kInstallUserChoosesProgramGroup = kUserChoosesGroupFlag;
constexpr std::uint8_t kInstallUserChoosesDesktop = kUserChoosesDesktopFlag;
constexpr std::uint8_t kInstallUserChoosesQuickLaunch = kUserChoosesQuickLaunchFlag;
constexpr std::uint8_t kInstallRestartAfterwards = kRestartAfterInstallFlag;
constexpr std::uint8_t kInstallCreateUninstaller = kCreateUninstallerFlag;
constexpr std::uint8_t kInstallPerUser = kPerUserInstallFlag;

// ProductRecord::extraFlags bits.
constexpr std::uint8_t kExtraHideWebLink = kHideWebLinkFlag;
constexpr std::uint8_t kExtraVerifyChecksum = kVerifyChecksumFlag;

// The product record (type 9), fields in stream order. Members left at
// their defaults make the program behave as if the record were absent,
// except for the two names, which have no such default.
struct ProductRecord {
  std::string shortName;  // uninstall key name, install log line 3
  std::string fullName;   // usually with version; message caption "<fullName> Setup"
  std::string bodyFont = "MS Sans Serif,0";  // "face,0xRRGGBB"; an empty face means Tahoma
  std::uint32_t pageBodyColour = kSystemButtonFaceColour;  // colour word
  std::uint32_t frameColour = 0;                           // colour word
  std::string titleFont = "MS Sans Serif,0";  // as bodyFont, drawn bold
  std::uint32_t headerBandColour = 0;         // colour word
  std::uint8_t lookFlags = kLookBackgroundHasTitleBar;
  std::string previousInstallLookup;  // "ROOT,key,value name", e.g. "HKLM,Software\\X,Path"
  std::string afterInstallProgram1;   // opened after a successful install; empty: none
  std::string afterInstallProgram2;   // opened before program 1; empty: none
  std::uint8_t installFlags = 0;
  std::uint8_t extraFlags = kExtraVerifyChecksum;
};

// One enabled flag per switchable wizard page, pages 0 to 11.
using PageSwitches = std::array<bool, kSwitchedPageCount>;

// Minimum versions as the program's keywords; empty strings demand nothing.
struct Requirements {
  std::string minWindows;
  std::string minDirectX;
  std::string minBrowser;
  std::string minDatabaseEngine;
  bool requireAdministrator = false;  // only enforced on NT-family systems
};

enum class Terminator {
  Write,  // end with -1, as every real package does
  Omit,   // for tests of streams that are cut short
};

struct SettingsStreamResult {
  std::string error;  // empty on success
  Bytes bytes;        // the record stream, uncompressed
  bool ok() const { return error.empty(); }
};

class SettingsStream {
 public:
  // Type 1. The value may use <Folder> macros and %Name% variables.
  void AddVariable(const std::string& name, const std::string& value);
  // Type 2. Add it after the product record (see the note at the top).
  void AddPageSwitches(const PageSwitches& enabled);
  // Types 3 and 4: the licence and readme page texts.
  void AddLicenceText(const std::string& text);
  void AddReadmeText(const std::string& text);
  // Type 5. Tables 0-12 are page tables; 96, 112 and 128 are the message,
  // error and button caption tables. A later text for the same slot wins.
  void AddLocalizedString(std::uint16_t language, std::uint8_t table, std::uint8_t index,
                          const std::string& text);
  // Type 6. With autoSelect the user's language is chosen when listed,
  // otherwise the first listed language.
  void AddLanguageList(bool autoSelect, const std::vector<std::uint16_t>& languages);
  // Type 7. Both colours are 0xRRGGBB. Asks for the full-screen background.
  void AddBackgroundGradient(std::uint32_t firstRgb, std::uint32_t secondRgb);
  // Type 8. A COLORREF (0x00BBGGRR), stored as is.
  void AddPaletteColour(std::uint32_t colorref);
  // Type 9.
  void AddProduct(const ProductRecord& product);
  // Types 10-15 and 17: one comma-separated column string each. The
  // background text's first column is the text in double quotes.
  void AddShortcut(const std::string& columns);
  void AddRegistryValue(const std::string& columns);
  void AddIniEntry(const std::string& columns);
  void AddProgramToRun(const std::string& columns);
  void AddDllCall(const std::string& columns);
  void AddFileAssociation(const std::string& columns);
  void AddBackgroundText(const std::string& columns);
  // Type 16.
  void AddRequirements(const Requirements& requirements);
  // Type 18. `bmp` is a whole BMP file; `placement` is
  // "horizontal anchor,vertical anchor,x,y".
  void AddBackgroundBitmap(const Bytes& bmp, const std::string& placement);
  // Type 19. Conditions are column strings such as "File,1,<path>|<path>".
  void AddComponent(const std::string& name, const std::vector<std::string>& conditions);
  // Any type, any payload: for tests of input the typed methods never make.
  void AddRawRecord(std::int32_t type, const Bytes& payload);

  // The stream so far. Fails when any Add* refused its input.
  SettingsStreamResult Finish(Terminator terminator = Terminator::Write) const;

  // The first refused input, empty while everything was accepted.
  const std::string& error() const { return error_; }

 private:
  void AddTextRecord(SettingsRecordType type, const char* what, const std::string& text);
  bool AcceptText(const std::string& text, const char* what);
  void AppendRecord(std::int32_t type, const Bytes& payload);
  void RememberError(const std::string& message);

  Bytes records_;
  std::string error_;
};

}  // namespace tlv
