// <Folder> macros: names of the running system's folders, resolved once at start-up.
#pragma once

// Table order: the argument of ResolveFolderMacro is twice one of these.
enum FolderMacro {
  kAppDataMacro,
  kCommonAppDataMacro,
  kCommonDesktopMacro,
  kCommonFavoritesMacro,
  kCommonFilesMacro,
  kCommonProgramsMacro,
  kCommonStartMenuMacro,
  kCommonStartupMacro,
  kCommonTemplatesMacro,
  kDesktopMacro,
  kIeMacro,
  kFavoritesMacro,
  kFontsMacro,
  kMsAccessMacro,
  kNetHoodMacro,
  kDocumentsMacro,
  kProgramFilesMacro,
  kProgramsMacro,
  kQuickLaunchMacro,
  kSentToMacro,
  kStartMenuMacro,
  kStartUpMacro,
  kSystemMacro,
  kTempMacro,
  kTemplateMacro,
  kWindowsMacro,
  kUserProfileMacro,
  kAllUsersMacro,
  kCommonDocumentsMacro,
  kCommonPicturesMacro,
  kCommonMusicMacro,
  kCommonVideoMacro,
  kPicturesMacro,
  kMusicMacro,
  kVideoMacro,
  kFolderMacroCount
};

// Start-up step 0: resolves every macro, in table order, into the folder-macro path list.
bool ResolveFolderMacros();

// New string: every macro name in text (without regard to case) replaced by its resolved path. Names
// that were not resolved stay. Null when memory runs out.
char* ReplaceFolderMacros(const char* text);

// Resolves one macro into a shared buffer and returns it; the next call overwrites it. The argument
// is twice the macro's table index; 70 or more gives <Temp>. A folder that cannot be found is the
// temporary folder.
const char* ResolveFolderMacro(int macro_times_two);
