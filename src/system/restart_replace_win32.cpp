/*
 * Schedules a file to be moved or deleted at the next start. ReplaceAtRestart tries the kernel's
 * delayed move first. When that is missing or fails, it falls back on a RunOnce move command for
 * long target names. Otherwise it writes a wininit.ini line built from short paths and placed by
 * InsertRenameLine.
 */
#include <string.h>
#include <windows.h>

#include "base/chars.h"
#include "base/memory.h"
#include "base/text.h"
#include "system/library_loader.h"
#include "system/registry_value.h"
#include "system/restart_replace.h"

const char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

static void ScheduleRunOnceMove(const char* source, const char* target) {
  char* command = ConcatenateTexts("command.com /c move \"", source, "\" \"", target, "\"");
  if (command) {
    // The value is named by the source path, so scheduling the same source again replaces the
    // earlier command. The size counts the terminator.
    WriteRegistryValue((uint32_t)(UINT_PTR)HKEY_LOCAL_MACHINE, kRunOnceKey, source, REG_SZ, command,
                       (uint32_t)TextLength(command) + 1);
  }
  FreeMemory(command);
}

// The short form of a path, or the path itself when the system has none for it.
static void GetShortPath(const char* path, char* buffer) {
  DWORD length = GetShortPathNameA(path, buffer, MAX_PATH);
  if (!length || length >= MAX_PATH) lstrcpynA(buffer, path, MAX_PATH);
}

static void AddWininitRename(const char* source, const char* target) {
  // Room for the line break, two short paths, the '=' and a terminator. The leading line break is
  // the one InsertRenameLine expects each line to bring.
  char line[2 * MAX_PATH + 4] = "\r\n";
  if (target) {
    GetShortPath(target, line + 2);
  } else {
    // NUL as the target makes the entry delete the source.
    memcpy(line + 2, "NUL", sizeof("NUL"));
  }
  int length = TextLength(line);
  line[length] = '=';
  GetShortPath(source, line + length + 1);

  char path[MAX_PATH + 16];
  UINT folder_length = GetWindowsDirectoryA(path, MAX_PATH);
  if (!folder_length || folder_length >= MAX_PATH) return;
  memcpy(path + folder_length, "\\wininit.ini", sizeof("\\wininit.ini"));
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD size = GetFileSize(file, nullptr);
  // Matches the room InsertRenameLine needs: the file, the line, the header room and a terminator.
  // Files of 16 MiB or more are left alone.
  char* text = size < 0x1000000 ? (char*)AllocateZeroed(size + sizeof(line) + kRenameHeaderRoom + 1)
                                : nullptr;
  DWORD done;
  if (text && ReadFile(file, text, size, &done, nullptr) && done == size) {
    size = InsertRenameLine(text, size, line);
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    WriteFile(file, text, size, &done, nullptr);
    SetEndOfFile(file);
  }
  FreeMemory(text);
  CloseHandle(file);
}

void ScheduleReplacementWithoutDelayedMove(const char* source, const char* target) {
  if (target && !IsShortFileName(target)) {
    ScheduleRunOnceMove(source, target);
  } else {
    AddWininitRename(source, target);
  }
}

void ReplaceAtRestart(const char* source, const char* target) {
  typedef BOOL(WINAPI * MoveLater)(LPCSTR, LPCSTR, DWORD);
  MoveLater move = (MoveLater)FindKernelFunction("MoveFileExA");
  if (move && move(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_DELAY_UNTIL_REBOOT)) return;
  // Deletions (null target) always go to wininit.ini, since only a target name can be too long.
  ScheduleReplacementWithoutDelayedMove(source, target);
}
