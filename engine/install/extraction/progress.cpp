#include "install/extraction/progress.h"

#include <string.h>

#include "platform/text.h"
#include "core/paths.h"

namespace lading {

u32 EntryEndPercent(i32 index, u32 count) {
  if (count == 0) return 100;
  return static_cast<u32>((static_cast<uint64_t>(index + 1) * 100) / count);
}

void ShortenPath(char* path, u32 limit, u32 capacity) {
  u32 n = TextLength(path);
  const char* firstSlash = FindFirst(path, '\\');
  const char* lastSlash = LastBackslash(path);
  if (n <= limit || !firstSlash) return;
  u32 f = static_cast<u32>(firstSlash - path);
  u32 l = static_cast<u32>(lastSlash - path);
  if (l < f + 4) return;
  u32 cut = f + 1;
  u32 p = f;
  for (;;) {
    if (l - p < 4 || (n - l) + p >= limit) break;
    cut = p + 1;
    const char* next = FindFirst(path + cut, '\\');
    if (!next) break;
    p = static_cast<u32>(next - path);
  }
  // The result is never longer than the path itself plus "...", and the tail moves right by
  // at most three characters; cut the tail when the buffer is full.
  u32 tail = n - l;
  if (cut + 3 + tail + 1 > capacity) tail = capacity - 1 - cut - 3;
  memmove(path + cut + 3, path + l, tail);
  memcpy(path + cut, "...", 3);
  path[cut + 3 + tail] = 0;
}

}  // namespace lading
