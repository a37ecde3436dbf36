// The engine's only allocator. No operator new and no C runtime heap in the engine image:
// Windows heap calls on Windows, the C library natively.
#pragma once

#include "platform/types.h"

namespace lading {

// Returns a block of `size` bytes, or null. A failed request compacts the heap once and
// tries again before giving up.
void* Allocate(u32 size);
void* AllocateZeroed(u32 size);

// Frees the block and clears the owner's reference, so a second release does nothing.
void ReleaseBlock(void** owner);

template <typename T>
inline void Release(T*& owner) {
  void* p = const_cast<void*>(static_cast<const void*>(owner));
  ReleaseBlock(&p);
  owner = nullptr;
}

}  // namespace lading
