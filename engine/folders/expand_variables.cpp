#include "folders/folder_variables.h"

#include <string.h>

#include "platform/memory.h"
#include "platform/text.h"

namespace lading {
namespace {

constexpr u32 kWorkArea = 65500;

// Appends `count` bytes of `source` to the work area, as far as it has room. Texts that would
// outgrow the area are beyond anything a package may hold; they are cut, never overrun.
void Append(char* work, u32* used, const char* source, u32 count) {
  u32 room = kWorkArea - 1 - *used;
  if (count > room) count = room;
  memcpy(work + *used, source, count);
  *used += count;
  work[*used] = 0;
}

}  // namespace

// On entry `text` is terminated; `destination` is null (measure only) or has `capacity` bytes
// and may be `text` itself. On exit, when a destination and a capacity are given, it holds the
// expansion cut to capacity - 1 characters and terminated. Returns the length of the whole
// expansion, so measuring and expanding give the same number.
u32 ExpandVariables(char* destination, const char* text, u32 capacity) {
  char* work = static_cast<char*>(AllocateZeroed(kWorkArea));
  if (!work) {
    if (destination && capacity) CopyText(destination, text, capacity);
    return TextLength(text);
  }
  u32 used = 0;
  const char* at = text;
  for (;;) {
    const char* open = FindFirst(at, '#');
    if (!open) {
      Append(work, &used, at, TextLength(at));
      break;
    }
    Append(work, &used, at, static_cast<u32>(open - at));
    const char* close = FindFirst(open + 1, '#');
    if (!close) {
      Append(work, &used, open, TextLength(open));
      break;
    }
    // The token is resolved in its own 260-byte buffer; the value is appended and never
    // scanned again, so a value containing '#' stays as it is.
    char token[kPathCapacity];
    u32 tokenLength = static_cast<u32>(close - open) + 1;
    if (tokenLength >= kPathCapacity) {
      token[0] = 0;  // no known token is that long: an unknown token yields nothing
    } else {
      memcpy(token, open, tokenLength);
      token[tokenLength] = 0;
      ResolveVariable(token);
    }
    Append(work, &used, token, TextLength(token));
    at = close + 1;
  }
  if (destination && capacity) {
    destination[0] = 0;
    if (used) {
      u32 n = used + 1 < capacity ? used + 1 : capacity;
      memcpy(destination, work, n);
      destination[n - 1] = 0;  // a cut result still ends inside the capacity
    }
  }
  Release(work);
  return used;
}

}  // namespace lading
