// Fault injection for tests: the platform layer counts its calls into the system and can be
// told to fail one of them with a chosen Windows error, so that tests can make every call of
// an operation fail in turn and check what the operation leaves behind.
//
// A plan is set at run time in the table of system calls (platform/system_calls.h); nothing is
// compiled twice. The engine never calls these functions, so the linker leaves them out of it.
#pragma once

#include "platform/fault_site.h"
#include "platform/types.h"

namespace lading {

// Forgets every plan and sets every counter to 0.
void ResetFaults();
// Counts the calls at `site` from 0 again; call number `callNumber` (1 = the next call) fails
// with `error` (a Windows error code, not 0; for memory any non-zero number). Only that one
// call fails.
void FailCall(FaultSite site, u32 callNumber, u32 error);
// Calls at `site` since the last ResetFaults or FailCall for it.
u32 CountedCalls(FaultSite site);
// True once the planned failure at `site` has happened.
bool FaultHappened(FaultSite site);

// Walks the failure points of an operation: runs `run` once with no failure (failedCall 0) to
// count the calls at `site`, then once for every call number N from 1 to that count with call N
// failing with `error`. `run` prepares, performs and checks one attempt; it plans its failure
// itself with FailCall(site, failedCall, error) once its preparation is done, or leaves the plan
// that WalkFaults set. Returns the count.
u32 WalkFaults(FaultSite site, u32 error, void (*run)(void* context, u32 failedCall),
               void* context);

}  // namespace lading
