#include "install/replacement/rename_list.h"

#include "platform/text.h"

namespace lading {

// Letters compare without case: Windows keeps names without regard to it, and the file may
// hold the path as another program wrote it.
bool MarkDeletionInRenameList(char* text, u32 size, const char* shortSource) {
  u32 pathLength = TextLength(shortSource);
  u32 needed = 4 + pathLength;  // "xyz=" and the path
  if (size < needed) return false;
  for (u32 at = 0; at + needed <= size; ++at) {
    if (LowerAscii(text[at]) != 'x' || LowerAscii(text[at + 1]) != 'y' ||
        LowerAscii(text[at + 2]) != 'z' || text[at + 3] != '=')
      continue;
    u32 i = 0;
    while (i < pathLength && LowerAscii(text[at + 4 + i]) == LowerAscii(shortSource[i])) ++i;
    if (i < pathLength) continue;
    text[at] = 'N';
    text[at + 1] = 'U';
    text[at + 2] = 'L';
    return true;
  }
  return false;
}

}  // namespace lading
