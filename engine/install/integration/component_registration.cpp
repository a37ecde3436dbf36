// This engine registers no components and installs no fonts: a registration that did nothing
// has not failed.
#include "install/integration/component_registration.h"

namespace lading {

bool RegisterComponent(u8*) { return true; }
void CallRegistrationEntry(bool) {}
void InstallFont(const char*) {}

}  // namespace lading
