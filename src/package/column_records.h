// Settings records whose text is a comma-separated entry: shortcuts, registry values, INI entries,
// programs, DLL calls and associations.
#pragma once

#include <stdint.h>

#include "package/settings_records.h"

void LoadShortcut(const RecordFields& fields);
void LoadRegistryValue(const RecordFields& fields);
void LoadIniEntry(const RecordFields& fields);
void LoadProgram(const RecordFields& fields);
void LoadDllCall(const RecordFields& fields);
void LoadAssociation(const RecordFields& fields);

enum ShortcutKind : uint8_t { kGroupShortcuts, kDesktopShortcuts, kQuickLaunchShortcuts };
// Bit (1 << kind) for each kind whose folder word the shortcut text names, letter case ignored.
uint8_t FindShortcutKinds(const char* text);
