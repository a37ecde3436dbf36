/*
 * Removes tags from a text while copying it into a bounded buffer.
 */
#include "wizard/plain_text.h"

#include "platform/text.h"

namespace lading {

void StripMarkup(char* buffer, u32 capacity, const char* markup) {
  if (capacity == 0) return;
  u32 used = 0;
  // used + 1 < capacity keeps one byte for the terminator, so a capacity of 1 gives an empty
  // string.
  for (const char* p = markup; *p && used + 1 < capacity; ++p) {
    if (*p == '<') {
      const char* close = FindFirst(p, '>');
      if (close) {
        p = close;
        continue;
      }
    }
    buffer[used++] = *p;
  }
  buffer[used] = 0;
}

}  // namespace lading
