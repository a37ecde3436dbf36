// The registry and INI files, Windows' two stores of settings. Every call goes through these
// wrappers so that tests can make any of them fail (platform/fault_injection.h). Native
// builds have neither store: there every call fails and nothing is kept.
#pragma once

#include "platform/types.h"

namespace lading {

using RegistryKey = void*;  // an open HKEY; null when none

enum class RegistryRoot : u8 { ClassesRoot = 1, CurrentUser = 2, LocalMachine = 3, Users = 4 };

// The root that a package record names by number: 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER,
// 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS; any other number HKEY_CURRENT_USER.
RegistryRoot RegistryRootFromIndex(u32 index);

// The predefined key of `root` (HKEY_CLASSES_ROOT, ...), for code that calls the registry
// itself; null in native builds.
RegistryKey RegistryRootKey(RegistryRoot root);

// A folder path stored under HKEY_LOCAL_MACHINE kCurrentVersionKey (platform/
// registry_locations.h), such as "ProgramFilesDir", into `buffer` (kPathCapacity bytes). A
// REG_EXPAND_SZ value has its environment variables expanded, as Windows does when it uses
// the value. False, with `buffer` unchanged, when the value is missing, of another type,
// empty, or does not fit: a cut path would name another folder.
bool ReadCurrentVersionPath(const char* valueName, char* buffer);

// Value types as the registry numbers them.
constexpr u32 kRegistryText = 1;    // REG_SZ
constexpr u32 kRegistryNumber = 4;  // REG_DWORD

// An existing key with full access; null when it is missing or may not be opened.
RegistryKey OpenRegistryKey(RegistryRoot root, const char* path);
// An existing key for reading only.
RegistryKey OpenRegistryKeyToRead(RegistryRoot root, const char* path);
// Opens the key, creating it and any missing key above it; null on failure.
RegistryKey CreateRegistryKey(RegistryRoot root, const char* path);
// Reads value `name` (null or "" for the key's default value) into `data`, which holds `*size`
// bytes. On success `*type` and `*size` are what the registry reported; a value larger than
// the buffer fails.
bool ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size);
bool WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size);
// Closes and clears the key; closing none does nothing.
void CloseRegistryKey(RegistryKey* key);

// Writes `value` under `key` of `section` in the INI file `file`.
bool WriteIniText(const char* file, const char* section, const char* key, const char* value);
// Makes Windows write its cached copy of `file` to the disk now.
void FlushIniFile(const char* file);

}  // namespace lading
