// The real registry and INI calls over advapi32 and kernel32, as the table of system calls
// holds them (platform/system_calls.h).
#include <windows.h>

#include "platform/system_calls.h"

namespace lading {
namespace {

// Any root not listed here, CurrentUser included, falls to HKEY_CURRENT_USER, so an out-of-range
// value still opens a real root.
HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    case RegistryRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    default: return HKEY_CURRENT_USER;
  }
}

// Any access not listed gets KEY_ALL_ACCESS, the widest mask, so an unknown value can make an open
// fail where a narrower one would succeed.
REGSAM AccessMask(RegistryAccess access) {
  switch (access) {
    case RegistryAccess::QueryValues: return KEY_QUERY_VALUE;
    case RegistryAccess::Read: return KEY_READ;
    case RegistryAccess::QueryAndSetValues: return KEY_QUERY_VALUE | KEY_SET_VALUE;
    case RegistryAccess::ReadWrite: return KEY_READ | KEY_WRITE;
    default: return KEY_ALL_ACCESS;
  }
}

}  // namespace

namespace real_calls {

// Returns the Win32 error code, 0 on success; on failure *key is set to null, so the caller never
// holds a half-set handle.
u32 OpenRegistryKey(RegistryRoot root, const char* path, RegistryAccess access,
                    RegistryKey* key) {
  HKEY opened = nullptr;
  LONG error = RegOpenKeyExA(RootKey(root), path, 0, AccessMask(access), &opened);
  *key = error == ERROR_SUCCESS ? opened : nullptr;
  return static_cast<u32>(error);
}

// Opens the key if it exists and creates it otherwise, always with full access; whether it was
// created is not passed back.
u32 CreateRegistryKey(RegistryRoot root, const char* path, RegistryKey* key) {
  HKEY created = nullptr;
  DWORD disposition = 0;
  LONG error = RegCreateKeyExA(RootKey(root), path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_ALL_ACCESS, nullptr, &created, &disposition);
  *key = error == ERROR_SUCCESS ? created : nullptr;
  return static_cast<u32>(error);
}

// *size is the buffer's capacity on entry; type and size are written back only on success. With a
// 16-byte buffer and a 40-byte value the call returns ERROR_MORE_DATA and *size stays 16, so the
// needed size is not reported.
u32 ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size) {
  DWORD t = 0;
  DWORD n = *size;
  LONG error = RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, &t,
                                static_cast<BYTE*>(data), &n);
  if (error == ERROR_SUCCESS) {
    *type = t;
    *size = n;
  }
  return static_cast<u32>(error);
}

u32 WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size) {
  return static_cast<u32>(RegSetValueExA(static_cast<HKEY>(key), name, 0, type,
                                         static_cast<const BYTE*>(data), size));
}

u32 DeleteRegistryValue(RegistryKey key, const char* name) {
  return static_cast<u32>(RegDeleteValueA(static_cast<HKEY>(key), name));
}

// On the NT family RegDeleteKeyA refuses a key that still has subkeys, while Windows 9x removes
// the whole tree.
u32 DeleteRegistryKey(RegistryRoot root, const char* path) {
  return static_cast<u32>(RegDeleteKeyA(RootKey(root), path));
}

// Enumerates by index: the caller counts index up from 0 until ERROR_NO_MORE_ITEMS. `capacity`
// counts characters including the terminator, and the name's length is not passed back.
u32 RegistryName(RegistryKey key, bool ofValue, u32 index, char* name, u32 capacity) {
  DWORD length = capacity;
  HKEY k = static_cast<HKEY>(key);
  LONG error = ofValue
                   ? RegEnumValueA(k, index, name, &length, nullptr, nullptr, nullptr, nullptr)
                   : RegEnumKeyExA(k, index, name, &length, nullptr, nullptr, nullptr, nullptr);
  return static_cast<u32>(error);
}

void CloseRegistryKey(RegistryKey key) { RegCloseKey(static_cast<HKEY>(key)); }

// A null key removes the whole section and a null value removes the key; note that the file comes
// last in the Windows call.
bool WriteIniText(const char* file, const char* section, const char* key, const char* value) {
  return WritePrivateProfileStringA(section, key, value, file) != 0;
}

// Returns the characters copied, not counting the terminator; a value cut to fit returns capacity
// - 1.
u32 ReadIniEntry(const char* file, const char* section, const char* key, const char* fallback,
                 char* text, u32 capacity) {
  return GetPrivateProfileStringA(section, key, fallback, text, capacity, file);
}

// Returns the size needed including the terminator, or 0 on failure; a result above `capacity`
// means `expanded` is incomplete.
u32 ExpandEnvironmentText(const char* text, char* expanded, u32 capacity) {
  return ExpandEnvironmentStringsA(text, expanded, capacity);
}

void FlushIniFile(const char* file) {
  // With section, key and value all absent, Windows 9x writes its cached copy of the file.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

}  // namespace real_calls
}  // namespace lading
