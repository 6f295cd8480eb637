// The numbers that the setup program and the package builder must agree on: where the package sits in
// the program file, the file table, the settings records, the text tables, the install log and the
// registry roots. Both halves include this header, so a number is changed here or nowhere. It needs
// nothing but <stdint.h>: the stub has no standard library.
#pragma once

#include <stdint.h>

// --- The program file ---

// Installer fields in the MS-DOS header (words that the loader ignores).
const uint32_t kDosHeaderSize = 64;
const uint32_t kPackageOffsetField = 18;     // u16 P: where the package header starts (= stub length)
const uint32_t kSettingsReadSizeField = 28;  // u32: bytes to read for the compressed settings stream
const uint32_t kChecksumField = 36;          // u32: Adler-32 of every byte from offset 40 on
const uint32_t kChecksumStart = 40;

// What code signing changes in a program file, which the checksum therefore passes over: the PE
// checksum and the certificate directory entry (offsets from the PE signature, whose own offset is the
// u32 at 60; 32-bit images), and the certificate table, which signing appends at the end of the file.
// The checksum looks for both in its first piece only, so that is where the headers must lie.
const uint32_t kChecksumPieceSize = 512;
const uint32_t kPeHeaderPointerField = 60;
const uint32_t kPeChecksumField = 88;
const uint32_t kCertificateEntryField = 152;  // u32 file offset, u32 size of the certificate table
const uint32_t kCertificateEntryEnd = kCertificateEntryField + 8;
const uint32_t kCertificateAlignment = 8;  // the table starts 8-byte aligned: the builder ends files so

// The package header at P. Its first field is its own size, which is also where the file table starts.
const uint32_t kPackageHeaderSize = 12;
const uint32_t kSettingsOffsetField = 4;  // u32 S, relative to P: the settings block; the file table ends here
const uint32_t kInstalledSizeField = 8;   // u32: the sum of the uncompressed file sizes

// The settings block at P + S: the stream's uncompressed size, then the zlib stream.
const uint32_t kSettingsBlockSizeField = 4;

// --- The file table ---

// A group header: five u32 (group end relative to P, overwrite rule, comparison basis, shared flag,
// reserved), then the component name and the destination folder.
const uint32_t kFileGroupHeaderSize = 20;

// What happens to a file that already exists on the target machine.
const uint32_t kOverwriteAlways = 0;
const uint32_t kOverwriteIfNewer = 1;
const uint32_t kOverwriteIfSameOrNewer = 2;
const uint32_t kOverwriteIfOlder = 3;
const uint32_t kOverwriteNever = 4;

// What the rules between "always" and "never" compare.
const uint32_t kCompareFileTime = 0;
const uint32_t kCompareVersion = 1;
const uint32_t kCompareFileTimeAndVersion = 2;

// An item: its name, its u32 depth and this flag byte; a file item goes on with its fields (attributes,
// three FILETIMEs, size high and low, version most and least significant, stored size), then its data.
const uint8_t kItemIsFile = 0x01;
const uint8_t kItemIsCompressed = 0x02;
const uint32_t kFileItemFieldsSize = 4 + 24 + 4 + 4 + 8 + 4;

// --- The settings records ---

const int kPrimaryLanguageCount = 98;  // language ids of the records: the primary language ids 0..97

// Every record is an i32 type, a u32 payload length and the payload; a lone type kRecordStreamEnd ends
// the stream.
enum SettingsRecord : int32_t {
  kVariableRecord = 1,
  kPageSwitchesRecord = 2,
  kLicenceRecord = 3,
  kReadmeRecord = 4,
  kLocalizedStringRecord = 5,
  kLanguageListRecord = 6,
  kGradientRecord = 7,
  kPaletteColourRecord = 8,
  kProductRecord = 9,
  kShortcutRecord = 10,
  kRegistryValueRecord = 11,
  kIniEntryRecord = 12,
  kProgramRecord = 13,
  kDllCallRecord = 14,
  kAssociationRecord = 15,
  kRequirementsRecord = 16,
  kBackgroundTextRecord = 17,
  kBackgroundBitmapRecord = 18,
  kComponentRecord = 19,
};
const int32_t kLastRecordType = kComponentRecord;
const int32_t kRecordStreamEnd = -1;

// Bits of the product record's install flags.
enum InstallFlag : uint8_t {
  kCompactDialogsFlag = 0x01,
  kUserChoosesGroupFlag = 0x02,  // the shortcuts page lets the user untick program-group shortcuts
  kUserChoosesDesktopFlag = 0x04,
  kUserChoosesQuickLaunchFlag = 0x08,
  kRestartAfterInstallFlag = 0x10,
  kCreateUninstallerFlag = 0x20,
  kPerUserInstallFlag = 0x40,  // the Add/Remove Programs entry goes to HKCU: the product is the user's own
};

// Bits of the product record's extra flags.
enum ExtraFlag : uint8_t {
  kHideWebLinkFlag = 0x01,
  kVerifyChecksumFlag = 0x02,
};

// Bits of the product record's look flags.
enum LookFlag : uint8_t {
  kWelcomeBodyInHeaderColourFlag = 0x01,
  kBackgroundTitleBarFlag = 0x02,
};

// Colour words (the product record's page body, frame and header colours): one of these system colours,
// or else a COLORREF, 0x00BBGGRR.
const uint32_t kSystemWindowColour = 0x02000000;
const uint32_t kSystemButtonFaceColour = 0x01000000;

// --- The text tables ---

// The wizard's pages by index. Each page's texts are the text table of the same number; pages 4, 5 and
// 7 are not used.
enum WizardPage {
  kLanguagePage = 0,
  kWelcomePage = 1,
  kLicencePage = 2,
  kReadmePage = 3,
  kDestinationPage = 6,
  kStartMenuPage = 8,
  kReadyPage = 9,
  kInstallingPage = 10,
  kFinishPage = 11,
  kUninstallPage = 12,  // the uninstaller's only page
};
const int kPageCount = 13;
const int kSwitchedPageCount = 12;  // the page switches record: one byte for each of pages 0-11

// The tables after the page tables. Only the entries that the program looks up by number are named
// below; the builder's text catalogue lists every entry.
const int kMessageTable = 96;
const int kErrorTable = 112;
const int kButtonTable = 128;

// Entry 0 of every page's table is its caption; entries 1 to 19 are the texts of controls 1001 to 1019.
const int kPageCaptionEntry = 0;
const int kLastPageTextEntry = 19;

// Entries of the welcome, destination and finish pages that the program uses by number.
enum WizardPageEntry {
  kWelcomeCompactTitle = 7,       // the title of the compact set, instead of entry 1
  kDestinationBrowseTitle = 4,
  kDestinationAvailableSpace = 6,  // names the drive with %DISK%
  kFinishRestartForFiles = 9,
  kFinishRestartForProduct = 10,
};

// Entries of the installing page that name the phase of the installation.
enum InstallingPageEntry {
  kPhaseCreatingShortcuts = 5,
  kPhaseCreatingRegistryEntries = 6,
  kPhaseModifyingIniFiles = 7,
  kPhaseCreatingAssociations = 8,
  kPhaseFinishing = 13,
};

// Entries of the message table.
enum MessageEntry {
  kMessageCancelQuestion = 0,
  kMessageRestartQuestion = 1,
  kMessageInstallPathNotFull = 2,
  kMessageFilesInUseRestartQuestion = 5,
  kMessageFileInUseRetry = 6,
  kMessageCancelInstallQuestion = 8,
  kMessageCompletedWithErrors = 9,
  kMessageRestartReminder = 10,
  kMessageAdministratorNeeded = 11,
  kMessageWindowsNtNeeded = 12,
  kMessageReleaseMissing = 13,
};

// Entries of the button caption table.
enum ButtonEntry {
  kButtonBack = 0,
  kButtonNext = 1,
  kButtonCancel = 2,
  kButtonInstall = 3,
  kButtonYes = 5,
  kButtonNo = 6,
  kButtonBrowse = 7,
  kButtonFinish = 8,
};

// Entries of the error table. Most are Yes/No questions that end in "Continue?".
enum ErrorEntry {
  kErrorNoRightToWriteFile = 2,
  kErrorCannotOpenFileForWriting = 5,
  kErrorNoRightToCreateFile = 8,
  kErrorCannotCreateFile = 11,
  kErrorCannotCreateTemporaryFile = 13,
  kErrorDiskFull = 14,  // asks for OK (after freeing space) or Cancel
  kErrorCannotWriteFile = 15,
  kErrorCannotCreateFolder = 21,
  kErrorCannotCreateKey = 24,
  kErrorCannotCreateValue = 25,
  kErrorCannotCreateShortcut = 27,
  kErrorCannotRestart = 29,
  kErrorCannotCreateAssociation = 30,
  kErrorDriveMissing = 31,
  kErrorFolderDenied = 32,
  kErrorSubfolderDenied = 33,  // the folder
  kErrorTargetDriveDenied = 34,  // the drive of the destination
  kErrorNoRightToCreateSubfolder = 35,
  kErrorParentFolderDenied = 36,
  kErrorDriveDenied = 37,
  kErrorNoRightToCreateFolderOnDrive = 38,
  kErrorNotEnoughSpace = 39,
};

// --- The install log ---

// The letter that starts an action line of the install log; a comma and the line's fields follow.
const char kLogFolder = 'a';
const char kLogFile = 'b';
const char kLogRegistryValue = 'c';     // root, key, value name
const char kLogUninstallProgram = 'd';  // run by the uninstaller
const char kLogRegistryKey = 'e';       // root, key and, when it is removed with its subkeys, 1
const char kLogUninstallDllCall = 'f';  // called by the uninstaller
const char kLogSharedFile = 'g';
const char kLogShortcut = 'h';

// --- Registry roots ---

// Roots as the install log and the settings records store them.
enum RegistryRoot : uint32_t {
  kRootClassesRoot = 0,
  kRootCurrentUser = 1,
  kRootLocalMachine = 2,
  kRootUsers = 3,
  kRootPerformanceData = 4,
  kRootCurrentConfig = 5,
  kRootDynData = 6,
};
const uint32_t kRootCount = 7;

// The predefined key of a root (HKEY_CLASSES_ROOT and the others) is its number with this bit set.
const uint32_t kPredefinedKeyBit = 0x80000000;
const uint32_t kClassesRoot = kPredefinedKeyBit | kRootClassesRoot;
const uint32_t kCurrentUser = kPredefinedKeyBit | kRootCurrentUser;
const uint32_t kLocalMachine = kPredefinedKeyBit | kRootLocalMachine;
