// The process heap, as the table of system calls holds it. When a request fails, HeapCompact
// coalesces free blocks and the request is tried once more, which is what lets a long
// installation survive fragmentation on 9x.
#include <windows.h>

#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

void* Allocate(u32 size, bool zeroed) {
  HANDLE heap = GetProcessHeap();
  DWORD flags = zeroed ? HEAP_ZERO_MEMORY : 0;
  void* p = HeapAlloc(heap, flags, size ? size : 1);
  if (!p) {
    HeapCompact(heap, 0);
    p = HeapAlloc(heap, flags, size ? size : 1);
  }
  return p;
}

void Release(void* block) { HeapFree(GetProcessHeap(), 0, block); }

}  // namespace real_calls
}  // namespace lading
