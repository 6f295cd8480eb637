/*
 * Replaces <Folder> macro names in a text with the paths resolved at start-up, walking the name
 * table alongside the resolved path list.
 */
#include "package/folder_macros.h"

#include "base/chars.h"
#include "base/text.h"
#include "package/package_state.h"
#include "package/settings_records.h"

// In table order, each ended by its zero byte.
static const char* const kMacroNames =
    "<AppData>\0<CommonAppData>\0<CommonDesktop>\0<CommonFavorites>\0<CommonFiles>\0"
    "<CommonPrograms>\0<CommonStartMenu>\0<CommonStartup>\0<CommonTemplates>\0<Desktop>\0<IE>\0"
    "<Favorites>\0<Fonts>\0<MSAccess>\0<NetHood>\0<Documents>\0<ProgramFiles>\0<Programs>\0"
    "<QuickLaunch>\0<SentTo>\0<StartMenu>\0<StartUp>\0<System>\0<Temp>\0<Template>\0<Windows>\0"
    "<UserProfile>\0<AllUsers>\0<CommonDocuments>\0<CommonPictures>\0<CommonMusic>\0"
    "<CommonVideo>\0<Pictures>\0<Music>\0<Video>";

char* ReplaceFolderMacros(const char* text) {
  char* result = DuplicateText(text, 0);
  const char* name = kMacroNames;
  // The name pointer steps past each name and its zero byte, so names and list entries stay in
  // step by index.
  for (int macro = 0; macro < kFolderMacroCount; ++macro, name += TextLength(name) + 1) {
    result = ReplaceAndFree(result, name, g_package.folder_macro_paths.Get(macro));
  }
  return result;
}
