#pragma once

#include "platform/types.h"

namespace lading {

// Phase bits (24 to 26 of an entry's flags) and selectors of RunAfterInstall.
constexpr u32 kRunAfterFilesInstalled = 0x01000000;
constexpr u32 kRunAnyKind = 0;
constexpr u32 kRunNormalMode = 0;

// Starts or opens the entries of `phase` (programs and documents for kind 0).
void RunAfterInstall(u32 phase, u32 kind, u32 mode);

// Starts `program` (quoted) with `arguments` from the program's own folder, and with `wait`
// waits until it has ended. True when the process was created.
bool RunProgram(const char* program, const char* arguments, bool wait);

}  // namespace lading
