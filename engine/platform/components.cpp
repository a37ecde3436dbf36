// Component and font calls through the table of system calls; a font counts with the file
// group of fault injection.
#include "platform/components.h"

#include "platform/system_calls.h"

namespace lading {

u32 SetErrorMode(u32 mode) { return gSystemCalls.setErrorMode(mode); }

bool CallGuarded(void* function, void* argument) {
  return gSystemCalls.callGuarded(function, argument);
}

// Counted by the loads and look-ups of oleaut32 that it makes (the library group).
bool RegisterTypeLibrary(const char* file, const char* registeredPath) {
  return gSystemCalls.registerTypeLibrary(file, registeredPath);
}

bool AddFontFile(const char* path) {
  return gSystemCalls.injectFault(FaultSite::File) == 0 && gSystemCalls.addFontFile(path);
}

bool RemoveFontFile(const char* path) {
  return gSystemCalls.injectFault(FaultSite::File) == 0 && gSystemCalls.removeFontFile(path);
}

void AnnounceFontChange() { gSystemCalls.announceFontChange(); }

}  // namespace lading
