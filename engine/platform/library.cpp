// Library loads and look-ups through the table of system calls, after asking whether a test
// has told this one to fail.
#include "platform/library.h"

#include "platform/system_calls.h"

namespace lading {

LibraryHandle OpenLibrary(const char* name) {
  if (gSystemCalls.injectFault(FaultSite::Library) != 0) return nullptr;
  return gSystemCalls.openLibrary(name);
}

void* LibraryFunction(LibraryHandle library, const char* name) {
  if (gSystemCalls.injectFault(FaultSite::Library) != 0 || !library) return nullptr;
  return gSystemCalls.libraryFunction(library, name);
}

void CloseLibrary(LibraryHandle* library) {
  if (*library) gSystemCalls.closeLibrary(*library);
  *library = nullptr;
}

}  // namespace lading
