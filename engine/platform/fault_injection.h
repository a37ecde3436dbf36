// Fault injection for tests: the wrappers of files and of the registry count their calls into
// the system and can be told to fail one of them with a chosen Windows error, so that tests
// can make every call of an operation fail in turn and check what the operation leaves behind.
//
// Only the test builds compile the wrappers with LADING_FAULT_INJECTION (the object library
// engine_faults, linked ahead of engine_core by the test programs). In the engine the check
// below is the constant 0 and the wrappers contain no trace of it.
#pragma once

#include "platform/types.h"

namespace lading {

// Groups of wrappers; each group counts its calls separately. The file group is every call of
// platform/file.h that reaches the system; the registry group is every call of
// platform/registry.h, INI files included.
enum class FaultSite : u8 { File = 0, Registry = 1 };
constexpr u32 kFaultSiteCount = 2;

#if defined(LADING_FAULT_INJECTION)
// Counts one call at `site`; returns the error this call is to fail with, or 0 to go on.
u32 TakeInjectedFault(FaultSite site);
#define LADING_INJECTED_FAULT(site) ::lading::TakeInjectedFault(site)
#else
#define LADING_INJECTED_FAULT(site) 0u
#endif

// ---- For tests (defined only in the test builds) --------------------------------------------

// Forgets every plan and sets every counter to 0.
void ResetFaults();
// Counts the calls at `site` from 0 again; call number `callNumber` (1 = the next call) fails
// with `error` (a Windows error code, not 0). Only that one call fails.
void FailCall(FaultSite site, u32 callNumber, u32 error);
// Calls at `site` since the last ResetFaults or FailCall for it.
u32 CountedCalls(FaultSite site);
// True once the planned failure at `site` has happened.
bool FaultHappened(FaultSite site);

// Walks the failure points of an operation: runs `run` once with no failure (failedCall 0) to
// count the calls at `site`, then once for every call number N from 1 to that count with call N
// failing with `error`. `run` prepares, performs and checks one attempt. Returns the count.
u32 WalkFaults(FaultSite site, u32 error, void (*run)(void* context, u32 failedCall),
               void* context);

}  // namespace lading
