#pragma once

#include "platform/types.h"

namespace lading {

// The program's whole run: returns the exit code (0, an outcome, -1 or -2).
i32 RunSetup(void* instance, const char* commandLine, i32 showCommand);

}  // namespace lading
