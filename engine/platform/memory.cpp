// The allocator's calls through the table of system calls. A request that a test has told to
// fail returns null, as an exhausted heap does.
#include "platform/memory.h"

#include "platform/system_calls.h"

namespace lading {

void* Allocate(u32 size) {
  if (gSystemCalls.injectFault(FaultSite::Memory) != 0) return nullptr;
  return gSystemCalls.allocate(size, false);
}

void* AllocateZeroed(u32 size) {
  if (gSystemCalls.injectFault(FaultSite::Memory) != 0) return nullptr;
  return gSystemCalls.allocate(size, true);
}

void ReleaseBlock(void** owner) {
  if (*owner) gSystemCalls.release(*owner);
  *owner = nullptr;
}

}  // namespace lading
