// The shell-link save through the table of system calls, after asking whether a test has told
// it to fail.
#include "platform/shell_link.h"

#include "platform/system_calls.h"

namespace lading {

i32 SaveShellLink(const ShellLinkFields& link, const char* linkPath, char* savedName) {
  savedName[0] = 0;
  // E_FAIL: a refused save looks to the caller as the shell's own failure does.
  if (gSystemCalls.injectFault(FaultSite::File) != 0) return static_cast<i32>(0x80004005u);
  return gSystemCalls.saveShellLink(link, linkPath, savedName);
}

}  // namespace lading
