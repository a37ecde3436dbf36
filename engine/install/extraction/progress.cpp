/*
 * Computes the percentage at which each entry's share of the progress ends.
 */
#include "install/extraction/progress.h"

namespace lading {

u32 EntryEndPercent(i32 index, u32 count) {
  if (count == 0) return 100;
  // Index -1 gives 0, and index 2 of 8 gives 300 / 8 = 37.
  return static_cast<u32>((static_cast<uint64_t>(index + 1) * 100) / count);
}

}  // namespace lading
