// Shell links (".lnk" files) through the shell's COM object, behind the table of system calls
// so that tests can make a save fail (the file group of platform/fault_injection.h).
#pragma once

#include "platform/types.h"

namespace lading {

struct ShellLinkFields {
  const char* target;
  const char* workingFolder;  // empty: none
  const char* arguments;      // empty: none
  const char* iconFile;       // empty, with iconIndex 0: the target's own icon
  i32 iconIndex;
  i32 showCommand;            // an SW_ value
};

// Saves a shell link with `link`'s fields at `linkPath`. Returns the COM result: negative is
// a failure. After a save, `savedName` (260 bytes) holds the path the shell says it saved the
// link under, or is empty when the shell does not say.
i32 SaveShellLink(const ShellLinkFields& link, const char* linkPath, char* savedName);

}  // namespace lading
