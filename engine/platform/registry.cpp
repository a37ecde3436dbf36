#include "platform/registry.h"

#include "formats/package_format.h"

namespace lading {

RegistryRoot RegistryRootFromIndex(u32 index) {
  switch (index) {
    case kRootClassesRoot: return RegistryRoot::ClassesRoot;
    case kRootLocalMachine: return RegistryRoot::LocalMachine;
    case kRootUsers: return RegistryRoot::Users;
    default: return RegistryRoot::CurrentUser;
  }
}

}  // namespace lading
