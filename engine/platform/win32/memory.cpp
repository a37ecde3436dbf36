// The process heap. When a request fails, HeapCompact coalesces free blocks and the request
// is tried once more, which is what lets a long installation survive fragmentation on 9x.
#include "platform/memory.h"

#include <windows.h>

namespace lading {
namespace {

void* HeapRequest(u32 size, DWORD flags) {
  HANDLE heap = GetProcessHeap();
  void* p = HeapAlloc(heap, flags, size ? size : 1);
  if (!p) {
    HeapCompact(heap, 0);
    p = HeapAlloc(heap, flags, size ? size : 1);
  }
  return p;
}

}  // namespace

void* Allocate(u32 size) { return HeapRequest(size, 0); }
void* AllocateZeroed(u32 size) { return HeapRequest(size, HEAP_ZERO_MEMORY); }

void ReleaseBlock(void** owner) {
  if (*owner) HeapFree(GetProcessHeap(), 0, *owner);
  *owner = nullptr;
}

}  // namespace lading
