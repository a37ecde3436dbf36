#include "install/checks/folder_checks.h"

#include "platform/text.h"

namespace lading {
namespace {

// The position after the `count`-th "\" at or after `from`, or the length of the path.
u32 AfterBackslashes(const char* path, u32 from, u32 count) {
  u32 i = from;
  for (; path[i] && count > 0; ++i)
    if (path[i] == '\\') --count;
  return count == 0 ? i : TextLength(path);
}

}  // namespace

u32 FirstFolderLevel(const char* path) {
  if (path[0] == '\\' && path[1] == '\\') return AfterBackslashes(path, 2, 2);
  if (path[0] && path[1] == ':' && path[2] == '\\') return 3;
  return AfterBackslashes(path, 0, 1);
}

}  // namespace lading
