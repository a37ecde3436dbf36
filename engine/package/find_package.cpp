#include <string.h>

#include "package/format.h"
#include "package/package.h"
#include "platform/memory.h"
#include "startup/install_state.h"

namespace lading {

// On entry `file` is the open setup file. On exit gState.packageWindow holds the bytes read
// from offset 1012 (up to 198988 of them) and the result is the file offset of the first
// record after the magic, or 0 when the magic does not lie wholly inside offsets 1020..199999.
u32 FindPackage(FileHandle file) {
  Release(gState.packageWindow);
  u32 size = FileSize(file);
  if (size == 0xFFFFFFFFu || size <= kSearchWindowStart) return 0;
  u32 length = size - kSearchWindowStart;
  if (length > kSearchWindowLength) length = kSearchWindowLength;
  u8* window = static_cast<u8*>(Allocate(length));
  if (!window) return 0;
  gState.packageWindow = window;
  if (!SeekFile(file, kSearchWindowStart) || !ReadExact(file, window, length)) return 0;
  for (u32 at = kMagicSearchFrom - kSearchWindowStart; at + kMagicSize <= length; ++at) {
    if (window[at] == kPackageMagic[0] && memcmp(window + at, kPackageMagic, kMagicSize) == 0)
      return kSearchWindowStart + at + kMagicSize;
  }
  return 0;
}

}  // namespace lading
