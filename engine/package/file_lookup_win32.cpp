#include <windows.h>

#include "package/file_lookup.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace lading {
namespace {

HKEY RootKey(u32 index) {
  return static_cast<HKEY>(RegistryRootKey(RegistryRootFromIndex(index)));
}

}  // namespace

bool ReadRegistryText(u32 rootIndex, const char* subKey, const char* valueName, char* text,
                      u32 capacity) {
  if (!capacity) return false;
  text[0] = 0;
  HKEY key;
  if (RegOpenKeyExA(RootKey(rootIndex), subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD size = capacity;
  LONG status =
      RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) {
    text[0] = 0;
    return false;
  }
  // Registry data need not carry its terminator, and a value that fills the buffer exactly
  // has no room for one: the text always ends inside the buffer.
  text[size < capacity ? size : capacity - 1] = 0;
  return true;
}

u32 ReadIniText(const char* file, const char* section, const char* key, const char* fallback,
                char* text, u32 capacity) {
  if (!capacity) return 0;
  DWORD n = GetPrivateProfileStringA(section, key, fallback, text, capacity, file);
  if (n == 0) text[0] = 0;
  return n;
}

bool FindStoredName(const char* path, char* name, u32 capacity) {
  if (capacity) name[0] = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path, &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  CopyText(name, found.cFileName, capacity);
  return true;
}

}  // namespace lading
