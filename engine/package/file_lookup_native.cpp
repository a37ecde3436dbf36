// Native stand-ins: no registry or INI files, and names are taken as they are written.
#include "package/file_lookup.h"

namespace lading {

bool ReadRegistryText(u32, const char*, const char*, char* text, u32 capacity) {
  if (capacity) text[0] = 0;
  return false;
}

u32 ReadIniText(const char*, const char*, const char*, const char*, char* text, u32 capacity) {
  if (capacity) text[0] = 0;
  return 0;
}

bool FindStoredName(const char*, char* name, u32 capacity) {
  if (capacity) name[0] = 0;
  return false;
}

}  // namespace lading
