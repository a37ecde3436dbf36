// The disk-space check's arithmetic, apart from the calls that measure the disk.
#pragma once

#include "platform/types.h"

namespace lading {

constexpr i32 kFreeSpaceUnknown = -1;
constexpr i32 kFreeSpaceHuge = -2;  // 4 TB (2^32 KB) or more

struct SpaceTally {
  u32 clusterBytes;   // at least 1024
  uint64_t needed;    // bytes still to be found on the disk
  uint64_t largest;   // the largest file, rounded up to whole clusters
};

void StartSpaceTally(SpaceTally* tally, u32 clusterKB);
uint64_t RoundUpToCluster(uint64_t bytes, u32 clusterBytes);
// One file of `size` bytes; `existingSize` < 0 when no file is there yet, else the size of
// the file it replaces (only the growth is needed then).
void TallyFile(SpaceTally* tally, u32 size, int64_t existingSize);
// True when the files do not fit into `freeKB`. The largest file counts twice, as room for
// its work file next to the file it replaces. Unknown free space always fits.
bool SpaceIsShort(const SpaceTally& tally, i32 freeKB);

}  // namespace lading
