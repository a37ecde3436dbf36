// Native builds (tests, tools): the C library heap.
#include "platform/memory.h"

#include <stdlib.h>

namespace lading {

void* Allocate(u32 size) { return malloc(size ? size : 1); }
void* AllocateZeroed(u32 size) { return calloc(1, size ? size : 1); }

void ReleaseBlock(void** owner) {
  free(*owner);
  *owner = nullptr;
}

}  // namespace lading
