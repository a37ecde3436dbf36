/*
 * Finds the placeholder line that names a given short path and renames its key to NUL in place,
 * leaving the text's length unchanged.
 */
#include "rename_list.h"

#include "platform/text.h"

namespace lading {

bool MarkDeleteLine(char* text, u32 length, const char* shortPath) {
  u32 pathLength = TextLength(shortPath);
  u32 needed = 4 + pathLength;  // "xyz=" and the path
  if (length < needed) return false;
  // Stopping at at + needed <= length keeps every compared byte inside the text: a 6-byte path
  // needs 10 bytes, so a 10-byte text is tried only at 0.
  for (u32 at = 0; at + needed <= length; ++at) {
    if (LowerAscii(text[at]) != 'x' || LowerAscii(text[at + 1]) != 'y' ||
        LowerAscii(text[at + 2]) != 'z' || text[at + 3] != '=')
      continue;
    u32 i = 0;
    while (i < pathLength && LowerAscii(text[at + 4 + i]) == LowerAscii(shortPath[i])) ++i;
    if (i < pathLength) continue;
    text[at] = 'N';
    text[at + 1] = 'U';
    text[at + 2] = 'L';
    return true;
  }
  return false;
}

}  // namespace lading
