/*
 * Writes a .lnk file through the shell link object that CreateComObject returns. It sets the
 * target, working folder and arguments, plus a show command, hot key and icon when given. It then
 * saves the file through the persist-file interface with the path in wide characters.
 */
#include "install/shortcut_link.h"

#include <windows.h>
#include <shlobj.h>

#include "system/com_objects.h"

static const GUID kShellLinkClass = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kShellLinkInterface = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kPersistFileInterface = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

const int kLinkPathChars = 1024;  // the wide link path with its terminator

static bool SaveLink(IShellLinkA* link, const char* link_path) {
  IPersistFile* file = nullptr;
  if (FAILED(link->QueryInterface(kPersistFileInterface, (void**)&file)) || !file) return false;
  WCHAR wide[kLinkPathChars];
  // A path longer than kLinkPathChars wide characters makes the conversion return 0, so Save is
  // never called and false comes back.
  bool saved = MultiByteToWideChar(CP_ACP, 0, link_path, -1, wide, kLinkPathChars) &&
               SUCCEEDED(file->Save(wide, TRUE));
  file->Release();
  return saved;
}

bool CreateShortcut(const char* link_path, const char* target, const char* arguments,
                    const char* working_folder, const char* icon_file, int32_t icon_index,
                    int32_t show_command, uint32_t hot_key) {
  IShellLinkA* link = (IShellLinkA*)CreateComObject(kShellLinkClass, kShellLinkInterface);
  if (!link) return false;
  link->SetPath(target);
  link->SetWorkingDirectory(working_folder);
  if (show_command) link->SetShowCmd(show_command);
  if (hot_key & 0xFFFF) link->SetHotkey((WORD)hot_key);
  if (*icon_file) link->SetIconLocation(icon_file, icon_index);
  link->SetArguments(arguments);
  bool saved = SaveLink(link, link_path);
  link->Release();
  return saved;
}
