// Component and font registration come with their own change; until then nothing is
// registered, and a registration that did nothing has not failed.
#include "install/component_registration.h"

namespace lading {

bool RegisterComponent(u8*) { return true; }
void CallRegistrationEntry(bool) {}
void InstallFont(const char*) {}

}  // namespace lading
