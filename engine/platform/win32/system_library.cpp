/*
 * Loads a library only by its full path in the system folder, returning null when that folder or
 * the joined path does not fit.
 */
#include <windows.h>

#include "platform/system_library.h"
#include "platform/text.h"
#include "platform/types.h"

namespace lading {

void* LoadSystemLibrary(const char* name) {
  char path[kPathCapacity];
  UINT length = GetSystemDirectoryA(path, kPathCapacity);
  if (length == 0 || length >= kPathCapacity) return nullptr;
  if (!AppendText(path, "\\", kPathCapacity) || !AppendText(path, name, kPathCapacity)) return nullptr;
  return LoadLibraryA(path);
}

}  // namespace lading
