// Native builds have no components to register and no fonts to add: every such call fails,
// and foreign code, which a native test hands in as a plain function, runs unguarded.
#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

u32 SetErrorMode(u32) { return 0; }
bool CallGuarded(void* function, void*) {
  reinterpret_cast<long (*)()>(function)();
  return true;
}
bool RegisterTypeLibrary(const char*, const char*) { return false; }
bool AddFontFile(const char*) { return false; }
bool RemoveFontFile(const char*) { return false; }
void AnnounceFontChange() {}

}  // namespace real_calls
}  // namespace lading
