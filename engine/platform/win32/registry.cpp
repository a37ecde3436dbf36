// The registry and INI files over advapi32 and kernel32. Every call first asks the fault
// injection of test builds whether it is to fail (a constant "no" in the engine).
#include "platform/registry.h"

#include <windows.h>

#include "platform/fault_injection.h"
#include "platform/registry_locations.h"
#include "platform/text.h"

namespace lading {
namespace {

// The error a test has told this call to fail with, or ERROR_SUCCESS.
inline LONG InjectedError() {
  return static_cast<LONG>(LADING_INJECTED_FAULT(FaultSite::Registry));
}

RegistryKey OpenWith(RegistryRoot root, const char* path, REGSAM access) {
  if (InjectedError() != ERROR_SUCCESS) return nullptr;
  HKEY key = nullptr;
  HKEY rootKey = static_cast<HKEY>(RegistryRootKey(root));
  if (RegOpenKeyExA(rootKey, path, 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

RegistryKey RegistryRootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegistryRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegistryRoot::Users: return HKEY_USERS;
    default: return HKEY_CURRENT_USER;
  }
}

// Not a fault-injection site: it reads what Windows provides, never what the setup wrote.
bool ReadCurrentVersionPath(const char* valueName, char* buffer) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kCurrentVersionKey, 0, KEY_QUERY_VALUE, &key) !=
      ERROR_SUCCESS)
    return false;
  // One byte is held back so that a value stored without its terminator still ends inside
  // the buffer; a longer value fails with ERROR_MORE_DATA rather than being cut.
  char found[kPathCapacity];
  DWORD type = 0;
  DWORD size = sizeof found - 1;
  LONG result = RegQueryValueExA(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(found),
                                 &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  found[size] = 0;
  if (found[0] == 0) return false;
  if (type == REG_SZ) {
    CopyText(buffer, found, kPathCapacity);
    return true;
  }
  // The result counts its terminator; 0 is a failure and more than the buffer means it was
  // not written whole.
  char expanded[kPathCapacity];
  DWORD length = ExpandEnvironmentStringsA(found, expanded, sizeof expanded);
  if (length == 0 || length > sizeof expanded || expanded[0] == 0) return false;
  CopyText(buffer, expanded, kPathCapacity);
  return true;
}

RegistryKey OpenRegistryKey(RegistryRoot root, const char* path) {
  return OpenWith(root, path, KEY_ALL_ACCESS);
}

RegistryKey OpenRegistryKeyToRead(RegistryRoot root, const char* path) {
  return OpenWith(root, path, KEY_READ);
}

RegistryKey CreateRegistryKey(RegistryRoot root, const char* path) {
  if (InjectedError() != ERROR_SUCCESS) return nullptr;
  HKEY key = nullptr;
  DWORD disposition = 0;
  HKEY rootKey = static_cast<HKEY>(RegistryRootKey(root));
  if (RegCreateKeyExA(rootKey, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, &disposition) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

bool ReadRegistryValue(RegistryKey key, const char* name, u32* type, void* data, u32* size) {
  if (InjectedError() != ERROR_SUCCESS || !key) return false;
  DWORD t = 0;
  DWORD n = *size;
  if (RegQueryValueExA(static_cast<HKEY>(key), name, nullptr, &t, static_cast<BYTE*>(data),
                       &n) != ERROR_SUCCESS)
    return false;
  *type = t;
  *size = n;
  return true;
}

bool WriteRegistryValue(RegistryKey key, const char* name, u32 type, const void* data, u32 size) {
  if (InjectedError() != ERROR_SUCCESS || !key) return false;
  return RegSetValueExA(static_cast<HKEY>(key), name, 0, type, static_cast<const BYTE*>(data),
                        size) == ERROR_SUCCESS;
}

void CloseRegistryKey(RegistryKey* key) {
  if (!*key) return;
  InjectedError();  // counted like every other call; a failed close changes nothing here
  RegCloseKey(static_cast<HKEY>(*key));
  *key = nullptr;
}

bool WriteIniText(const char* file, const char* section, const char* key, const char* value) {
  if (InjectedError() != ERROR_SUCCESS) return false;
  return WritePrivateProfileStringA(section, key, value, file) != 0;
}

void FlushIniFile(const char* file) {
  if (InjectedError() != ERROR_SUCCESS) return;
  // With section, key and value all absent, Windows 9x writes its cached copy of the file.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

}  // namespace lading
