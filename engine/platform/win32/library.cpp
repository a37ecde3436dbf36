// The real library calls over kernel32, as the table of system calls holds them.
//
// Windows looks for a library named without a folder in the program's own folder first, and a
// downloaded setup program shares its folder with whatever else was downloaded. Where
// SetDefaultDllDirectories is missing (before Windows 7 with KB2533623) nothing else keeps a
// planted uxtheme.dll or riched20.dll out, so a library named without a folder is loaded by its
// full path in the system folder.
#include <windows.h>

#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace real_calls {

LibraryHandle OpenLibrary(const char* name) {
  // A component installed by the product is named by its full path already.
  if (FindLast(name, '\\')) return LoadLibraryA(name);
  char path[kPathCapacity];
  UINT length = GetSystemDirectoryA(path, sizeof path);
  // A cut path would name another file: a folder that does not fit loads nothing.
  if (length == 0 || length >= sizeof path) return nullptr;
  if (path[length - 1] != '\\' && !AppendText(path, "\\", sizeof path)) return nullptr;
  if (!AppendText(path, name, sizeof path)) return nullptr;
  return LoadLibraryA(path);
}

void* LibraryFunction(LibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// A component's detach code is foreign code too, and may fault as it is unloaded.
void CloseLibrary(LibraryHandle library) {
  CallGuarded(reinterpret_cast<void*>(&FreeLibrary), library);
}

}  // namespace real_calls
}  // namespace lading
