#include "platform/registry.h"

namespace lading {

RegistryRoot RegistryRootFromIndex(u32 index) {
  switch (index) {
    case 0: return RegistryRoot::ClassesRoot;
    case 2: return RegistryRoot::LocalMachine;
    case 3: return RegistryRoot::Users;
    default: return RegistryRoot::CurrentUser;
  }
}

}  // namespace lading
