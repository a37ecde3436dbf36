// Native builds (tests, tools): the C library heap, as the table of system calls holds it.
#include <stdlib.h>

#include "platform/system_calls.h"

namespace lading {
namespace real_calls {

void* Allocate(u32 size, bool zeroed) {
  return zeroed ? calloc(1, size ? size : 1) : malloc(size ? size : 1);
}

void Release(void* block) { free(block); }

}  // namespace real_calls
}  // namespace lading
