// The registry and INI files, Windows' two stores of settings. Every call goes through these
// wrappers so that tests can make any of them fail (platform/fault_injection.h). Native
// builds have neither store: there every call fails and nothing is kept.
#pragma once

#include "platform/types.h"

namespace lading {

using RegistryKey = void*;  // an open HKEY; null when none

enum class RegistryRoot : u8 {
  ClassesRoot = 1,
  CurrentUser = 2,
  LocalMachine = 3,
  Users = 4,
  CurrentConfig = 5
};

// The root that a package record names by number: 0 HKEY_CLASSES_ROOT, 1 HKEY_CURRENT_USER,
// 2 HKEY_LOCAL_MACHINE, 3 HKEY_USERS; any other number HKEY_CURRENT_USER.
RegistryRoot RegistryRootFromIndex(u32 index);
// The root that a predefined key handle value names (0x80000000 HKEY_CLASSES_ROOT to
// 0x80000003 HKEY_USERS, 0x80000005 HKEY_CURRENT_CONFIG); false for any other value, which
// names no key that can be opened.
bool RegistryRootFromHandleValue(u32 value, RegistryRoot* root);

// A folder path stored under HKEY_LOCAL_MACHINE kCurrentVersionKey (platform/
// registry_locations.h), such as "ProgramFilesDir", into `buffer` (kPathCapacity bytes). A
// REG_EXPAND_SZ value has its environment variables expanded, as Windows does when it uses
// the value. False, with `buffer` unchanged, when the value is missing, of another type,
// empty, or does not fit: a cut path would name another folder.
bool ReadCurrentVersionPath(const char* valueName, char* buffer);

// Value types as the registry numbers them.
constexpr u32 kRegistryText = 1;    // REG_SZ
constexpr u32 kRegistryExpandableText = 2;  // REG_EXPAND_SZ
constexpr u32 kRegistryNumber = 4;  // REG_DWORD

// What an opened key allows, as little as the caller needs: on the NT family a key that may be
// read need not be writable, and asking for more than that fails.
enum class RegistryAccess : u8 {
  QueryValues = 1,      // KEY_QUERY_VALUE
  Read = 2,             // KEY_READ
  QueryAndSetValues = 3,  // KEY_QUERY_VALUE | KEY_SET_VALUE
  ReadWrite = 4,        // KEY_READ | KEY_WRITE
  All = 5               // KEY_ALL_ACCESS
};

// Windows' registry errors that callers tell apart.
namespace registry_error {
constexpr u32 kNotFound = 2;      // ERROR_FILE_NOT_FOUND: no such key or value
constexpr u32 kMoreData = 234;    // ERROR_MORE_DATA: the buffer is too small
}  // namespace registry_error

// An existing key with full access; null when it is missing or may not be opened.
RegistryKey OpenRegistryKey(RegistryRoot root, const char* path);
// An existing key for reading only.
RegistryKey OpenRegistryKeyToRead(RegistryRoot root, const char* path);
// An existing key with `access`.
RegistryKey OpenRegistryKeyFor(RegistryRoot root, const char* path, RegistryAccess access);
// The error of the last registry call that failed (registry_error, or another Windows error).
u32 LastRegistryError();

enum class RegistryListing : u8 { Found = 0, End = 1, Failed = 2 };
// The name of subkey number `index` of `key` (Found), End past the last one, Failed when it
// cannot be read (its name may not fit `capacity`).
RegistryListing RegistrySubKeyName(RegistryKey key, u32 index, char* name, u32 capacity);
// The same for the key's values.
RegistryListing RegistryValueName(RegistryKey key, u32 index, char* name, u32 capacity);
// Opens the key, creating it and any missing key above it; null on failure.
RegistryKey CreateRegistryKey(RegistryRoot root, const char* path);
// Reads value `name` (null or "" for the key's default value) into `data`, which holds `*size`
// bytes. On success `*type` and `*size` are what the registry reported; a value larger than
// the buffer fails.
bool ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size);
bool WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size);
// Writes `text` as a REG_SZ value, its terminating zero included as Windows expects.
bool WriteRegistryText(RegistryKey key, const char* name, const char* text);
// Removes value `name` of `key`.
bool DeleteRegistryValue(RegistryKey key, const char* name);
// Removes the key at `path`, which must have no subkeys (Windows NT refuses to remove a key
// that has some).
bool DeleteRegistryKey(RegistryRoot root, const char* path);
// Removes the key at `path` with every key below it; an empty `path`, which would name the root
// itself, removes nothing. True when the key is gone.
bool DeleteRegistryTree(RegistryRoot root, const char* path);
// Closes and clears the key; closing none does nothing.
void CloseRegistryKey(RegistryKey* key);

// Writes `value` under `key` of `section` in the INI file `file`.
bool WriteIniText(const char* file, const char* section, const char* key, const char* value);
// Reads `key` of `section` of the INI file `file` into `text`; `fallback` when it is missing.
// Returns the length read (0 and empty text when nothing was found).
u32 ReadIniEntry(const char* file, const char* section, const char* key, const char* fallback,
                 char* text, u32 capacity);
// Makes Windows write its cached copy of `file` to the disk now.
void FlushIniFile(const char* file);

}  // namespace lading
