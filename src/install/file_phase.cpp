#include "install/file_phase.h"

#include <windows.h>

#include "base/chars.h"
#include "base/file_io.h"
#include "base/memory.h"
#include "base/package_rules.h"
#include "base/path.h"
#include "base/text.h"
#include "install/file_table.h"
#include "install/install_questions.h"
#include "install/install_state.h"
#include "log/install_log.h"
#include "package/components.h"
#include "package/folder_macros.h"
#include "package/inflate_buffer.h"
#include "package/package_format.h"
#include "package/package_reader.h"
#include "package/package_state.h"
#include "package/string_tables.h"
#include "package/variables.h"
#include "system/file_version.h"
#include "system/message_box.h"
#include "system/privileges.h"
#include "system/shared_count.h"
#include "system/system_facts.h"
#include "system/worker_control.h"

// The package is read through a window: a file of any size installs with the same few buffers.
const uint32_t kWindowSize = kFileInflationPiece;
const uint32_t kHeaderRoom = 16384;  // an item's or group's name and fields must fit in this much
const uint32_t kDamagedData = ERROR_INVALID_DATA;

struct FileWalk {
  void* file;              // the program file
  uint64_t package_start;  // its offset of the package
  uint32_t table_end;
  uint8_t* window;         // the package's bytes from window_start on, window_length of them
  uint32_t window_start;
  uint32_t window_length;
  uint8_t* copy;           // kWindowSize bytes: stored data on their way to the target, or compressed ones
  uint32_t item_offset;    // of the current item
  WorkerWatcher* watcher;
  uint32_t progress;  // where the bar stood when the current item began
  const FileGroupHeader* group;
  StringList folders;  // by depth: 0 the group's folder, d + 1 the last folder item of depth d
  int32_t open;        // folder items open below the group's folder (OpenFoldersAfter)
  uint32_t made;       // bit d: folders[d] was made by this walk, so nothing in it is older than the walk
};

// The attributes CreateFile may take from the package: no flags, nothing that changes how the file is
// stored (compressed, encrypted, sparse).
const uint32_t kSettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_TEMPORARY |
                                     FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

const uint32_t kAnsweredYes = 0xFFFFFFFF;  // a folder step failed and the user chose to go on

// Whether the last CreateFolderPath made its folder, rather than finding it.
static bool g_folder_made;

static bool IsDriveRoot(const char* folder) { return TextLength(folder) == 2 && folder[1] == ':'; }

// The question for a folder that could not be created because access was denied. exist_error is the
// error of the existence test of the folder.
static bool AskFolderDenied(void* owner, const char* shown, const char* failing, uint32_t exist_error,
                            bool drive_entries) {
  char* parent = ParentFolder(failing);
  uint32_t granted = 1;
  if (exist_error != ERROR_ACCESS_DENIED && parent) {
    CheckAccess(g_system.thread_token, parent, kFileObject, FILE_ADD_SUBDIRECTORY, &granted);
  }
  bool root = drive_entries && IsDriveRoot(parent);
  ErrorEntry entry = granted ? (root ? kErrorDriveDenied : kErrorParentFolderDenied)
                             : (root ? kErrorNoRightToCreateFolderOnDrive : kErrorNoRightToCreateSubfolder);
  bool yes = AskToContinue(owner, entry, shown, parent);
  FreeMemory(parent);
  return yes;
}

// Creates one folder of a path. Returns 0 when it is there now, kAnsweredYes when it is not and the
// user chose to go on, else the error code.
static uint32_t CreateOneFolder(void* owner, const char* shown, const char* path, bool full) {
  uint32_t error = CreateDirectoryA(path, nullptr) ? 0 : GetLastError();
  uint32_t exist_error = 0;
  if (error == ERROR_ACCESS_DENIED && PathExists(path, &exist_error)) error = ERROR_ALREADY_EXISTS;
  // Only folders this installation made are undone; the full path is logged for the uninstaller, who
  // removes it when it is empty.
  if (full) g_folder_made = !error;
  if (!error || (full && error == ERROR_ALREADY_EXISTS)) {
    LogLine(g_log.rollback_log, kLogFolder, path, !error, full);
    return 0;
  }
  if (error == ERROR_ALREADY_EXISTS) return 0;
  bool yes = error == ERROR_ACCESS_DENIED
                 ? AskFolderDenied(owner, shown, path, exist_error, true)
                 : AskToContinue(owner, kErrorCannotCreateFolder, path, SystemErrorText(error));
  return yes ? kAnsweredYes : error;
}

// The first character after the root of a full path ("C:\", "\\server\share\").
static char* SkipRoot(char* path) {
  char* c = path;
  if (c[0] == '\\' && c[1] == '\\') {
    c += 2;
    for (int separators = 0; *c && separators < 2; ++c) separators += *c == '\\';
    return c;
  }
  if (c[0] && c[1] == ':') c += 2;
  if (*c == '\\') ++c;
  return c;
}

uint32_t CreateFolderPath(const char* folder, void* owner) {
  char* path = DuplicateText(folder, 0);
  if (!path) return ERROR_NOT_ENOUGH_MEMORY;
  StripTrailingSeparator(path);
  // Checked before anything is made: a folder the log could not name would stay behind a rollback.
  if (!IsPlainPath(path, true)) {
    FreeMemory(path);
    bool yes = AskToContinue(owner, kErrorCannotCreateFolder, folder, SystemErrorText(ERROR_BAD_PATHNAME));
    return yes ? 0 : ERROR_BAD_PATHNAME;
  }
  uint32_t result = 0;
  char* rest = SkipRoot(path);
  for (char* c = rest; *rest && !result; ++c) {
    if (*c && *c != '\\') continue;
    char kept = *c;
    *c = '\0';
    result = CreateOneFolder(owner, folder, path, kept == '\0');
    *c = kept;
    if (!kept) break;
  }
  FreeMemory(path);
  return result == kAnsweredYes ? 0 : result;
}

// The package's bytes from offset on: at least kHeaderRoom of them, or all up to the table's end, unless
// the file cannot be read (then a damaged table shows).
static const uint8_t* ReadWindow(FileWalk& walk, uint32_t offset, uint32_t* available) {
  uint32_t left = walk.table_end - offset;
  uint32_t need = left < kHeaderRoom ? left : kHeaderRoom;
  uint32_t in = offset - walk.window_start;
  if (offset < walk.window_start || in > walk.window_length || walk.window_length - in < need) {
    uint32_t want = left < kWindowSize ? left : kWindowSize;
    int32_t read = ReadFileAt(walk.file, walk.package_start + offset, walk.window, want);
    walk.window_start = offset;
    walk.window_length = read > 0 ? (uint32_t)read : 0;
    in = 0;
  }
  *available = walk.window_length - in;
  return walk.window + in;
}

static bool IsComponentDeselected(const char* name) {
  PointerArray* components = g_package.components;
  if (!*name || !components) return false;
  for (int i = 0; i < components->count; ++i) {
    Component* component = (Component*)components->items[i];
    if (component->name && TextEqualsNoCase(component->name, name)) return !component->selected;
  }
  return false;
}

static bool InstallFolderItem(FileWalk& walk, const FileTableItem& item, const char* path) {
  void* owner = QuestionOwner(walk.watcher);
  ShowItem(walk.watcher, path);
  uint32_t error = CreateDirectoryA(path, nullptr) ? 0 : GetLastError();
  uint32_t exist_error = 0;
  if (error == ERROR_ACCESS_DENIED && PathExists(path, &exist_error)) error = ERROR_ALREADY_EXISTS;
  if (error && error != ERROR_ALREADY_EXISTS) {
    bool yes = error == ERROR_ACCESS_DENIED
                   ? AskFolderDenied(owner, path, path, exist_error, false)
                   : AskToContinue(owner, kErrorCannotCreateFolder, path, SystemErrorText(error));
    if (!yes) return false;
  }
  // A folder that was there before is the uninstaller's to remove when empty, never the rollback's.
  LogLine(g_log.rollback_log, kLogFolder, path, !error, true);
  walk.folders.Set(item.depth + 1, item.name);
  uint32_t bit = item.depth < 31 ? 2u << item.depth : 0;
  walk.made = (walk.made & (bit - 1)) | (error ? 0 : bit);
  return true;
}

// Whether the existing file at path gives way under the group's rules.
static bool IsReplaceAllowed(const FileWalk& walk, const FileTableItem& item, const char* path,
                             const FILETIME& existing_write_time) {
  uint64_t packaged = (uint64_t)ReadU32(item.times + 20) << 32 | ReadU32(item.times + 16);
  uint64_t existing = (uint64_t)existing_write_time.dwHighDateTime << 32 | existing_write_time.dwLowDateTime;
  int time_order = packaged < existing ? -1 : packaged > existing;
  uint32_t existing_version[2] = {0, 0};
  bool has_version = walk.group->overwrite_mode != kOverwriteAlways &&
                     walk.group->overwrite_mode <= kOverwriteIfOlder &&
                     GetFileVersion(path, existing_version, false);
  return ShouldReplaceExisting(walk.group->overwrite_mode, walk.group->basis, time_order, has_version,
                               item.version, existing_version);
}

static HANDLE CreateTargetFile(const char* path, DWORD attributes) {
  return CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                     FILE_FLAG_SEQUENTIAL_SCAN | attributes, nullptr);
}

// The question for a target that cannot be opened for writing; true to skip the item.
static bool AskOpenError(void* owner, uint32_t error, const char* path, bool existed) {
  if (error == ERROR_ACCESS_DENIED) {
    char* folder = ParentFolder(path);
    uint32_t granted = 1;
    const char* object = existed ? path : folder;
    if (object) {
      CheckAccess(g_system.thread_token, object, kFileObject, existed ? GENERIC_WRITE : FILE_ADD_FILE,
                  &granted);
    }
    bool yes = true;
    if (!granted) {
      yes = AskToContinue(owner, existed ? kErrorNoRightToWriteFile : kErrorNoRightToCreateFile, path, folder);
    }
    FreeMemory(folder);
    if (!granted) return yes;
  }
  return AskToContinue(owner, existed ? kErrorCannotOpenFileForWriting : kErrorCannotCreateFile, path,
                       SystemErrorText(error));
}

struct OpenedTarget {
  HANDLE file;
  char* temp_path;  // set on the route that replaces the target at restart
  bool skip;        // not opened, and the user chose to go on
};

// Opens the target for writing; a file in use is written to a temporary file instead.
static OpenedTarget OpenTarget(const FileWalk& walk, const FileTableItem& item, const char* path, bool existed) {
  void* owner = QuestionOwner(walk.watcher);
  OpenedTarget target = {INVALID_HANDLE_VALUE, nullptr, false};
  for (;;) {
    // The attributes are set as the file is made: no second open by name once it is written.
    target.file = CreateTargetFile(path, item.attributes & kSettableAttributes);
    if (target.file != INVALID_HANDLE_VALUE) return target;
    uint32_t error = GetLastError();
    if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
      target.skip = AskOpenError(owner, error, path, existed);
      return target;
    }
    if (walk.group->shared) break;
    const char* question = LookupString(kMessageTable, kMessageFileInUseRetry);
    if (!question) question = "%s";
    if (ShowMessage(owner, g_package.setup_caption, question, path, kBoxYesNo | MB_ICONEXCLAMATION) != IDYES) {
      break;
    }
  }
  target.temp_path = MakeTempFilePath();
  if (target.temp_path) target.file = CreateTargetFile(target.temp_path, FILE_ATTRIBUTE_TEMPORARY);
  if (target.file != INVALID_HANDLE_VALUE) return target;
  uint32_t error = target.temp_path ? GetLastError() : ERROR_NOT_ENOUGH_MEMORY;
  if (target.temp_path) DeleteFileA(target.temp_path);
  FreeMemory(target.temp_path);
  target.temp_path = nullptr;
  target.skip = AskToContinue(owner, kErrorCannotCreateTemporaryFile, path, SystemErrorText(error));
  return target;
}

struct TargetWriter {
  HANDLE file;
  uint32_t error;
};

static bool WriteToTarget(void* context, const uint8_t* data, uint32_t size) {
  TargetWriter* target = (TargetWriter*)context;
  DWORD written = 0;
  if (WriteFile(target->file, data, size, &written, nullptr) && written == size) return true;
  target->error = written != size && GetLastError() == 0 ? ERROR_DISK_FULL : GetLastError();
  return false;
}

static uint64_t ItemDataOffset(const FileWalk& walk, const FileTableItem& item) {
  return walk.package_start + walk.item_offset + item.data_offset;
}

// One byte of room more than declared shows a stream that runs on past its size (a 4 GiB - 1 file can
// have no more).
static uint32_t OutputRoom(const FileTableItem& item) {
  return item.uncompressed_size + (item.uncompressed_size != 0xFFFFFFFF);
}

// Writes the item's data from the program file, a piece at a time; 0, the error of a write, or
// kDamagedData.
static uint32_t WriteItemData(const FileWalk& walk, const FileTableItem& item, HANDLE file) {
  TargetWriter target = {file, 0};
  uint64_t offset = ItemDataOffset(walk, item);
  if (item.flags & kItemIsCompressed) {
    FileInflation job = {walk.file,     offset,  item.stored_size, walk.copy,    OutputRoom(item),
                         WriteToTarget, &target, walk.watcher,     walk.progress, walk.table_end - kPackageHeaderSize};
    uint32_t produced = InflateFile(job);
    if (target.error) return target.error;
    return produced == item.uncompressed_size ? 0 : kDamagedData;
  }
  for (uint32_t done = 0; done < item.stored_size;) {
    uint32_t piece = item.stored_size - done < kWindowSize ? item.stored_size - done : kWindowSize;
    if (ReadFileAt(walk.file, offset + done, walk.copy, piece) != (int32_t)piece) return kDamagedData;
    if (!WriteToTarget(&target, walk.copy, piece)) return target.error;
    done += piece;
  }
  return 0;
}

// Writes all bytes; a full disk may be freed by the user and the file is then written again. False
// when the write was given up; *go_on then tells whether the user chose to continue.
static bool WriteTarget(const FileWalk& walk, const FileTableItem& item, HANDLE file, const char* path,
                        bool* go_on) {
  void* owner = QuestionOwner(walk.watcher);
  for (;;) {
    uint32_t error = WriteItemData(walk, item, file);
    if (!error) return true;
    if (error == kDamagedData) {
      ReportDamagedFileTable(owner, item.name);
      *go_on = false;
      return false;
    }
    if (error != ERROR_HANDLE_DISK_FULL && error != ERROR_DISK_FULL) {
      *go_on = AskToContinue(owner, kErrorCannotWriteFile, path, SystemErrorText(error));
      return false;
    }
    const char* question = LookupString(kErrorTable, kErrorDiskFull);
    if (!question) question = "%s";
    if (ShowMessage(owner, g_package.setup_caption, question, path, kBoxOkCancel | kIconError) != IDOK) {
      g_install.no_errors = 0;
      *go_on = false;
      return false;
    }
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  }
}

static void FinishTarget(const FileWalk& walk, const FileTableItem& item, const char* path,
                         const OpenedTarget& target, bool existed) {
  FILETIME times[3];
  memcpy(times, item.times, sizeof(times));
  SetFileTime(target.file, &times[0], &times[1], &times[2]);
  CloseHandle(target.file);
  if (target.temp_path) {
    SetFileAttributesA(target.temp_path, item.attributes);
    g_install.reboot_temp_files.Append(target.temp_path);
    g_install.reboot_targets.Append(path);
    g_install.reboot_shared.Append(walk.group->shared ? "1" : "0");
  } else if (walk.group->shared) {
    LogLine(g_log.rollback_log, kLogSharedFile, path, true, false);
    ChangeSharedCount(path, false);
  } else {
    // A file that was there before stays when the installation is undone; only the uninstaller
    // removes it.
    LogLine(g_log.rollback_log, kLogFile, path, !existed, false);
  }
}

// False when the phase is to end.
static bool InstallFileItem(FileWalk& walk, const FileTableItem& item, const char* path) {
  WIN32_FIND_DATAA found;
  // In a folder this walk made, nothing is there to search for.
  bool existed = false;
  if (!(item.depth < 32 && (walk.made >> item.depth & 1))) {
    HANDLE search = FindFirstFileA(path, &found);
    existed = search != INVALID_HANDLE_VALUE;
    if (existed) FindClose(search);
  }
  if (existed && !IsReplaceAllowed(walk, item, path, found.ftLastWriteTime)) return true;
  ShowItem(walk.watcher, path);
  // Data that replace a file are inflated once without output first, so that damaged data never cut
  // an existing file short. (A new file that turns out damaged is deleted again.)
  if (existed && (item.flags & kItemIsCompressed)) {
    FileInflation check = {walk.file, ItemDataOffset(walk, item), item.stored_size, walk.copy, OutputRoom(item),
                           nullptr, nullptr, nullptr, 0, 0};
    if (InflateFile(check) != item.uncompressed_size) {
      ReportDamagedFileTable(QuestionOwner(walk.watcher), item.name);
      g_install.no_errors = 0;
      return false;
    }
  }
  if (existed && (found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) {
    SetFileAttributesA(path, found.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
  }
  OpenedTarget target = OpenTarget(walk, item, path, existed);
  bool written = false;
  bool go_on = target.skip;
  if (target.file != INVALID_HANDLE_VALUE) {
    written = WriteTarget(walk, item, target.file, path, &go_on);
    if (written) {
      FinishTarget(walk, item, path, target, existed);
    } else {
      g_install.no_errors = 0;
      CloseHandle(target.file);
      if (target.temp_path) {
        DeleteFileA(target.temp_path);
      } else if (!existed) {
        SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);  // made read-only, it would not go
        DeleteFileA(path);
      }
    }
  }
  FreeMemory(target.temp_path);
  return written || go_on;
}

// Names are plain and the group's folder is a plain path, so every item path is one the log can name
// and the uninstaller will accept.
static bool HandleItem(FileWalk& walk, const FileTableItem& item) {
  bool is_file = item.flags & kItemIsFile;
  int32_t open = OpenFoldersAfter(walk.open, (uint32_t)item.depth, !is_file);
  if (!IsPlainName(item.name) || open < 0) {
    ReportDamagedFileTable(QuestionOwner(walk.watcher), item.name);
    return false;
  }
  char* path = BuildItemPath(walk.folders, item);
  if (!path) return false;
  bool go_on = is_file ? InstallFileItem(walk, item, path) : InstallFolderItem(walk, item, path);
  FreeMemory(path);
  walk.open = open;
  return go_on;
}

// New string: the group's folder with variables and folder macros expanded.
static char* ExpandGroupFolder(const char* text) {
  char* expanded = ExpandVariables(text);
  char* folder = expanded ? ReplaceFolderMacros(expanded) : nullptr;
  FreeMemory(expanded);
  return folder;
}

static bool InstallGroup(FileWalk& walk, const FileGroupHeader& group) {
  walk.group = &group;
  walk.open = 0;
  char* folder = ExpandGroupFolder(group.base_folder);
  bool go_on = folder && walk.folders.Set(0, folder);
  bool placed = false;
  if (go_on) {
    ShowItem(walk.watcher, folder);
    StripTrailingSeparator(folder);
    placed = IsPlainPath(folder, true);
    // CreateFolderPath asks about a folder that is no plain path; going on then skips the group.
    go_on = CreateFolderPath(folder, QuestionOwner(walk.watcher)) == 0;
    walk.made = g_folder_made;
  }
  FreeMemory(folder);
  if (!go_on) g_install.no_errors = 0;
  for (uint32_t position = group.first_item; go_on && placed && position < group.end;) {
    if (IsWorkerCancelled()) {
      go_on = false;
      break;
    }
    walk.progress = PercentOf(position - kPackageHeaderSize, walk.table_end - kPackageHeaderSize);
    ShowProgress(walk.watcher, walk.progress);
    FileTableItem item;
    uint32_t available = 0;
    const uint8_t* bytes = ReadWindow(walk, position, &available);
    if (!ReadFileTableItem(bytes, available, group.end - position, &item)) {
      ReportDamagedFileTable(QuestionOwner(walk.watcher), nullptr);
      go_on = false;
      break;
    }
    walk.item_offset = position;
    go_on = HandleItem(walk, item);
    position += item.size;
  }
  walk.folders.Clear();
  return go_on;
}

bool InstallFiles(void* file, uint64_t package_start, uint64_t package_size, WorkerWatcher* watcher) {
  FileWalk walk = {};
  walk.file = file;
  walk.package_start = package_start;
  walk.table_end = g_package.package_header.settings_offset;
  walk.watcher = watcher;
  walk.window = (uint8_t*)AllocateZeroed(kWindowSize);
  walk.copy = (uint8_t*)AllocateZeroed(kWindowSize);
  bool go_on = walk.window && walk.copy && walk.folders.Create(8);
  if (walk.table_end < kPackageHeaderSize || walk.table_end > package_size || !go_on) {
    ReportDamagedFileTable(QuestionOwner(watcher), nullptr);
    go_on = false;
  }
  for (uint32_t position = kPackageHeaderSize; go_on && position < walk.table_end;) {
    if (IsWorkerCancelled()) {
      go_on = false;
      break;
    }
    FileGroupHeader group;
    uint32_t available = 0;
    const uint8_t* bytes = ReadWindow(walk, position, &available);
    if (!ReadFileGroupHeader(bytes, available, position, walk.table_end, &group)) {
      ReportDamagedFileTable(QuestionOwner(watcher), nullptr);
      go_on = false;
      break;
    }
    if (!IsComponentDeselected(group.component)) go_on = InstallGroup(walk, group);
    position = group.end;
  }
  walk.folders.Destroy();
  FreeMemory(walk.window);
  FreeMemory(walk.copy);
  return go_on;
}
