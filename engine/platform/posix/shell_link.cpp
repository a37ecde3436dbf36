// Native builds have no shell: every link save fails with E_NOTIMPL.
#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

i32 SaveShellLink(const ShellLinkFields&, const char*, char*) {
  return static_cast<i32>(0x80004001u);
}

}  // namespace real_calls
}  // namespace lading
