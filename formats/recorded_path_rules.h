// What a path or registry key in the uninstall data may look like before the uninstaller acts
// on it. The data lies in a file anyone with write access to the install folder can patch, so
// these rules keep every removal inside what a setup could have recorded. Portable plain
// functions over (text, length), so that the writers of the data can apply the same rules.
#pragma once

#include "platform/types.h"

namespace lading {

// A record's folder: "." (the uninstaller's folder), ".\sub\dir" below it, "X:" or "X:\..."
// or "\\server\share...". No component "." or ".." (nor one that Windows trims to them: only
// dots and blanks), no control character, no character that Windows forbids in names (":"
// only after the drive letter), no "/" (Windows reads it as "\").
bool IsSafeRecordedFolder(const char* text, u32 length);

// A file name inside a record's folder: one component under the same rules. Empty only when
// `mayBeEmpty` (a record that names its folder itself).
bool IsSafeRecordedName(const char* text, u32 length, bool mayBeEmpty);

// A shortcut record's name: a safe name ending in ".lnk", ".pif" or ".url" (any case), the
// only kinds of file a setup makes as shortcuts.
bool IsShortcutFileName(const char* text, u32 length);

// A key of the registry key sections, below root `root` (0..3, any other value the current
// user): at least two components ("Software" or "CLSID" alone would take every product's
// keys), three below HKEY_USERS (whose first component is a user's whole hive), and not one
// of the keys that Windows itself keeps there ("Software\Microsoft", "Software\Classes" ...).
bool IsRemovableRegistryKey(u32 root, const char* text, u32 length);

}  // namespace lading
