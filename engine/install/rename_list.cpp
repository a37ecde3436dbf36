/*
 * Rewrites in place the key of the rename-list line naming a given path, turning that line into a
 * deletion.
 */
#include "install/rename_list.h"

#include <string.h>

#include "platform/text.h"

namespace lading {

bool MarkDeletionInRenameList(char* text, u32 size, const char* shortSource) {
  u32 pathLength = TextLength(shortSource);
  u32 needed = 4 + pathLength;  // "xyz=" and the path
  if (size < needed) return false;
  for (u32 at = 0; at + needed <= size; ++at) {
    if (memcmp(text + at, "xyz=", 4) == 0 && memcmp(text + at + 4, shortSource, pathLength) == 0) {
      // Only the three key bytes change, so the text keeps its length.
      memcpy(text + at, "NUL", 3);
      return true;
    }
  }
  return false;
}

}  // namespace lading
