#pragma once

#include "formats/package_format.h"
#include "platform/types.h"

namespace lading {

// Selectors of RunAfterInstall besides the phase (a RunPhase).
constexpr u32 kRunAnyKind = 0;
constexpr u32 kRunNormalMode = 0;

// Starts or opens the entries of `phase` (programs and documents for kind 0).
void RunAfterInstall(RunPhase phase, u32 kind, u32 mode);

// Starts `program` (quoted) with `arguments` from the program's own folder, and with `wait`
// waits until it has ended. True when the process was created.
bool RunProgram(const char* program, const char* arguments, bool wait);

}  // namespace lading
