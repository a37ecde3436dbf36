// The Windows look-ups of the loader and the payload stream, kept behind small calls so that
// the code deciding what to do with their answers is portable. Native builds have no
// registry, INI files or short names: there the look-ups fail and names stay as they are.
#pragma once

#include "platform/types.h"

namespace lading {

// Reads value `valueName` (null: the key's default value) of `subKey` under the registry root
// with package index `rootIndex` (0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER,
// 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS, any other HKEY_CURRENT_USER) into `text`, always
// terminated inside `capacity`. False, with `text` empty, when the key or value is missing.
bool ReadRegistryText(u32 rootIndex, const char* subKey, const char* valueName, char* text,
                      u32 capacity);

// GetPrivateProfileStringA: the value, or `fallback` when the key is missing. Returns the
// length stored; 0 leaves `text` empty.
u32 ReadIniText(const char* file, const char* section, const char* key, const char* fallback,
                char* text, u32 capacity);

// The name under which the file system stores the last component of `path` (its long name in
// its stored case). False when there is no such file or folder.
bool FindStoredName(const char* path, char* name, u32 capacity);

}  // namespace lading
