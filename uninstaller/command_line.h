// The uninstaller's command line: "/Q" (quiet, asked by a user or a script) and "/X" (started
// by a later setup of the same product, which then deletes this file itself).
#pragma once

#include "platform/types.h"

namespace lading {

enum UninstallSwitch : u32 {
  SwitchQuiet = 0x1,      // /Q: no question, no notices
  SwitchFromSetup = 0x2,  // /X: as /Q, and the file is left for the setup to delete
};

// Switches found in the whole command line (the program name first, quoted or not). Letters
// are compared without case; other words are ignored.
u32 ParseSwitches(const char* commandLine);

}  // namespace lading
