#include "formats/package_format.h"
#include "package/package.h"
#include "platform/memory.h"
#include "core/install_state.h"

namespace lading {
namespace {

// The engine's own image must not hold the magic, or the search would find it there instead
// of the package behind the image: the engine keeps it complemented and compares so.
constexpr u8 kComplementedMagic[kMagicSize] = {0x88, 0x88, 0x98, 0xAB, 0xD6, 0xB7};
static_assert(kComplementedMagic[0] == static_cast<u8>(~kPackageMagic[0]) &&
                  kComplementedMagic[1] == static_cast<u8>(~kPackageMagic[1]) &&
                  kComplementedMagic[2] == static_cast<u8>(~kPackageMagic[2]) &&
                  kComplementedMagic[3] == static_cast<u8>(~kPackageMagic[3]) &&
                  kComplementedMagic[4] == static_cast<u8>(~kPackageMagic[4]) &&
                  kComplementedMagic[5] == static_cast<u8>(~kPackageMagic[5]),
              "the complemented magic");

bool MagicAt(const u8* bytes) {
  for (u32 i = 0; i < kMagicSize; ++i)
    if (static_cast<u8>(~bytes[i]) != kComplementedMagic[i]) return false;
  return true;
}

}  // namespace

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
    if (MagicAt(window + at)) return kSearchWindowStart + at + kMagicSize;
  }
  return 0;
}

}  // namespace lading
