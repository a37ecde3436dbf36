// The real library calls over kernel32, as the table of system calls holds them.
#include <windows.h>

#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

LibraryHandle OpenLibrary(const char* name) { return LoadLibraryA(name); }

void* LibraryFunction(LibraryHandle library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(LibraryHandle library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace real_calls
}  // namespace lading
