// The groups of system calls that fault injection counts apart (platform/fault_injection.h).
#pragma once

#include "platform/types.h"

namespace lading {

// The file group is every call of platform/file.h that reaches the system; the registry group
// every call of platform/registry.h, INI files included; the memory group every request for a
// block of platform/memory.h (a failed request is the heap being exhausted); the process group
// every start of a program (platform/process.h); the library group every load of a library and
// look-up of a function in it (platform/library.h).
enum class FaultSite : u8 { File = 0, Registry = 1, Memory = 2, Process = 3, Library = 4 };
constexpr u32 kFaultSiteCount = 5;

}  // namespace lading
