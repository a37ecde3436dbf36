// The Windows look-ups through the platform layer (registry, INI files, stored names).
#include "package/file_lookup.h"

#include "platform/file.h"
#include "platform/registry.h"

namespace lading {

bool ReadRegistryText(u32 rootIndex, const char* subKey, const char* valueName, char* text,
                      u32 capacity) {
  if (!capacity) return false;
  text[0] = 0;
  RegistryKey key = OpenRegistryKeyToRead(RegistryRootFromIndex(rootIndex), subKey);
  if (!key) return false;
  u32 type = 0, size = capacity;
  bool read = ReadRegistryValue(key, valueName, &type, text, &size);
  CloseRegistryKey(&key);
  if (!read) {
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
  return ReadIniEntry(file, section, key, fallback, text, capacity);
}

bool FindStoredName(const char* path, char* name, u32 capacity) {
  return FindFirstMatchName(path, name, capacity);
}

}  // namespace lading
